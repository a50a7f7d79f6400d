#include "app/main_window.h"

#include "core/qso/comment_cell.h"
#include "core/geo/data_window.h"
#include "core/qso/contact_lookup.h"
#include "core/geo/decimal_text.h"
#include "core/qso/qso_messages.h"
#include "core/qso/qso_outlets.h"
#include "core/qso/record_band_mode.h"
#include "core/grid/log_book.h"
#include "core/grid/row_identity.h"
#include "core/qso/utc_clock.h"
#include "core/grid/log_grid_columns.h"
#include "platform/paint_gate.h"
#include "platform/paths.h"
#include "platform/pending_messages.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_decode.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

namespace {
void pintaRojo(QLineEdit *caja)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, Qt::red);
    caja->setPalette(p);
}

QString tomaPendiente(QString &campo)
{
    QString valor;
    valor.swap(campo);
    return valor;
}

QString primeroNoVacio(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a;
}

// Frequency in Hz from the MHz text the log stores.
QString frecuenciaHz(const QString &mhz)
{
    const auto valor = parseDecimal(mhz);
    return valor ? QString::number(qRound64(*valor * 1e6)) : QString();
}
} // namespace

void TForm1::rechazaEntrada(QLineEdit *caja, const QString &motivo)
{
    if (caja) {
        pintaRojo(caja);
        caja->setFocus();
    }
    StatusBar1->SetPanel(5, "QSO no añadido: " + motivo);
}

bool TForm1::tomaEntrada(QsoEntrada &e)
{
    e.paraPeer = FProcesandoRemoto;
    // A received record counts for this attempt only, added or refused.
    const QString hora = tomaPendiente(horasocket), fecha = tomaPendiente(fechasocket);
    const QString banda = tomaPendiente(bandasocket), modo = tomaPendiente(modosocket);
    e.recibidoRegistro = tomaPendiente(recibidasocket);
    e.enviadoRegistro = tomaPendiente(enviadasocket);
    const QString operador = tomaPendiente(operadorsocket), locator = tomaPendiente(gridsquare);
    const QString frecuencia = tomaPendiente(freqsocket), comentario = tomaPendiente(comment);
    const bool enviadoDelRegistro = std::exchange(rstEnviadoSocket, false);
    const bool recibidoDelRegistro = std::exchange(rstRecibidoSocket, false);
    e.frecuenciaRegistro = std::exchange(freqRegistroSocket, false) || !frecuencia.isEmpty();
    // The panel is read before anything is written to it: the call box change
    // processes messages, and a record arriving then rewrites the panel for its own add.
    QString indicativo = Edit1->text();
    QString intercambioCaja = Edit5->text();
    e.recibido = Edit2->text();
    e.enviado = Edit3->text();
    e.modo = primeroNoVacio(modo, ComboBox2->currentText());
    e.banda = primeroNoVacio(banda, ComboBox1->currentText());
    e.operador = primeroNoVacio(operador, ComboBox3->currentText());
    // Scaled only by a band the record carries, never by the selector's.
    e.frecuencia = e.frecuenciaRegistro ? frecuenciaDeRegistro(frecuencia, banda) : Edit4->text();
    e.conIntercambio = Edit5->isEnabledTo(Panel3);
    const QString fechaQso = primeroNoVacio(fecha, MaskEdit2->text());
    const QString horaQso = primeroNoVacio(hora, MaskEdit1->text());
    e.desdeDigital = esmgm == 1 && qsoOutlets().contactoDigital;
    const ContactoDigital digital = e.desdeDigital ? qsoOutlets().contactoDigital() : ContactoDigital{};
    // The digital-mode window's hand-off covers this one add: a QSO typed or
    // received afterwards takes its own call.
    esmgm = 0;

    if (!intercambio.isEmpty()) {
        if (intercambioCaja.trimmed().isEmpty()) {
            rechazaEntrada(Edit5, "falta el intercambio");
            return false;
        }
        intercambioCaja = rellenaIntercambio(intercambioCaja);
        Edit5->setText(intercambioCaja);
    }
    if (indicativo.trimmed().isEmpty()) {
        rechazaEntrada(Edit1, "falta el indicativo");
        return false;
    }
    if (indicativo.contains(u' ')) {
        indicativo.remove(u' ');
        Edit1->setText(indicativo);
    }
    // A report that came with a received record was not typed: it is taken as it is.
    if (!recibidoDelRegistro && e.recibido.size() <= 1 && e.modo != u"ROS") {
        rechazaEntrada(Edit2, "falta el RST recibido");
        return false;
    }
    if (!enviadoDelRegistro && e.enviado.size() <= 1 && e.modo != u"ROS") {
        rechazaEntrada(Edit3, "falta el RST enviado");
        return false;
    }
    const auto momento = momentoQso(fechaQso, horaQso);
    if (!momento) {
        rechazaEntrada(nullptr, "fecha u hora no válida");
        return false;
    }
    e.momento = *momento;
    e.fecha = FechaUTC(*momento);
    e.hora = HoraUTC(*momento);
    e.indicativo = e.desdeDigital ? digital.indicativo : indicativo;
    e.nombre = digital.nombre;
    e.ciudad = digital.ciudad;
    e.pais = digital.pais;
    e.intercambioRecibido = rellenaIntercambio(intercambioCaja);
    e.locator = primeroNoVacio(locator, digital.locator);
    e.comentario = comentarioACelda(Permanente == u"1" ? ComentarioPermanente : comentario);
    // The contact boxes are emptied only once the QSO has been taken.
    if (e.desdeDigital && qsoOutlets().limpiaContactoDigital)
        qsoOutlets().limpiaContactoDigital();
    return true;
}

void TForm1::SpeedButton1Click()
{
    // An add requested while another runs (or is still being validated), or
    // while an import adds its rows, waits for it.
    if (m_anadiendo || m_importando) {
        QsoEntrada entrada;
        if (tomaEntrada(entrada))
            m_altasPendientes.push_back(std::move(entrada));
        return;
    }
    anadeEnOrden(true);
}

void TForm1::anadeEnOrden(bool conPanel)
{
    m_anadiendo = true;
    // The pending messages each add lets run do not paint the window after
    // every step: the grid and the panels are painted once the adds are done.
    if (!m_pintura) {
        m_pintura = new PaintGate(this);
        connect(m_pintura, &PaintGate::painting, StringGrid1, &TStringGrid::ReleaseScroll);
    }
    // In a burst the grid scrolls to the newest QSO once per paint, not once per QSO.
    if (m_pintura->paintedWithinFrame())
        StringGrid1->HoldScroll();
    m_pintura->close();
    struct Fin
    {
        TForm1 *f;
        ~Fin()
        {
            f->m_anadiendo = false;
            f->m_altasPendientes.clear();
            f->m_pintura->open();
        }
    } fin{this};
    QsoEntrada primera;
    if (conPanel && tomaEntrada(primera))
        m_altasPendientes.push_front(std::move(primera));
    while (!m_altasPendientes.empty()) {
        const QsoEntrada e = std::move(m_altasPendientes.front());
        m_altasPendientes.pop_front();
        anadeQso(e);
    }
}

void TForm1::anadeQso(const QsoEntrada &e)
{
    GridModel *grid = StringGrid1->Model();
    const int t = grid->RowCount() - 1;
    const int p = libro->highestSerial();
    progresivo = p + 2;
    fechamultiea = e.fecha;
    // The row's own call and band decide its entity, whatever the panel shows now.
    const datosindi d = datosContacto(e.indicativo, e.banda, Form2->divisiones(), Form2->prefijos()).value_or(datosindi{});
    QStringList fila = filaNueva(e, p + 1, intercambio, d);
    // Shared, the row keeps the text the peers store from the message.
    if (!e.paraPeer && compartiendoLan())
        celdasCompartidas(fila, false);
    grid->SetRowCells(t, fila);
    const RowIdentity clave = rowIdentity(*grid, t);

    // The moment of the request decides, not the moment it runs.
    // Built only where it goes out: a log book not shared sends nothing.
    if (!e.paraPeer && compartiendoLan()) {
        const QScopedValueRollback<bool> local(FProcesandoRemoto, false);
        enviaComandoLan(mensajeLog(fila, primeroNoVacio(e.enviadoRegistro, e.enviado),
                                   primeroNoVacio(e.recibidoRegistro, e.recibido), e.intercambioRecibido),
                        "Error enviando QSO al MASTER", true);
    }
    QsoOutlets &out = qsoOutlets();
    if (consulta(out.udpActivo) && out.enviaUdp)
        out.enviaUdp(encodeCp1252(registroUdp(fila)));

    grid->SetRowCount(grid->RowCount() + 1);
    grid->SetCells(0, grid->RowCount() - 1, ">>");
    StringGrid1->SetRow(grid->RowCount() - 2);
    processPendingMessages();

    Button1Click();
    libro->saveLater();
    // Rows may have moved while messages were processed: the QSO is found again by its key.
    const bool cb = e.banda == u"11M";
    if (EnviareQSL1->isChecked() && !cb && !esEsclavo() && out.subeEqsl) {
        const int r = findRow(*grid, clave, t);
        if (r > 0)
            out.subeEqsl(clave, r);
    }
    if (grid->RowCount() == 3) {
        for (int c = 0; c < grid->ColCount(); ++c)
            AutoSizeCol(StringGrid1, c);
        StringGrid1->SetColWidths(13, 0);
    } else {
        // Later QSOs are read whole too: contest reports and long calls widen their columns.
        const int r = findRow(*grid, clave, t);
        if (r > 0)
            ajustaColumnasAFila(StringGrid1, r);
    }
    if (consulta(out.digitalVisible)) {
        const QString ini = programPath("config.ini");
        const QString propio = primeroNoVacio(ComboBox3->currentText(), leekey(ini, "Callsign"));
        if (consulta(out.pskReporterActivo) && out.ReporterSeenCallsign) {
            const PskLocal local{propio, leekey(ini, "Locator"), "KJZDesktop", GetAppVersion(),
                                 leekey(ini, "Antena")};
            const PskRemoto remoto{fila[1], fila[5], frecuenciaHz(fila[29]), fila[24]};
            out.ReporterSeenCallsign(remoto, local, 1);
        }
    }
    processPendingMessages();

    if (Panel11->isVisible()) {
        Edit5->clear();
        if (!intercambio.isEmpty())
            Edit5->setPalette(QPalette());
        guardaPuntuacionEnParametros();
    }
    processPendingMessages();
    ComboBox4->setEnabled(grid->RowCount() >= 4);
    ComboBox5->setEnabled(grid->RowCount() >= 4);
    Edit1->clear();
    Edit1->setFocus();
    QPalette verde = Label39->palette();
    verde.setColor(QPalette::WindowText, QColor(0x80, 0xFF, 0x80)); // 8454016 = 0x80FF80
    Label39->setPalette(verde);
    Label39->setText(QString::fromUtf8("QSO Añadido"));
    Label39->show();
    Timer2->start();
    processPendingMessages();

    if (!cb && (DatosdeQRZcom1->isChecked() || DatosdeQRZcom2->isChecked()) && out.datosRemotos) {
        const int r = findRow(*grid, clave, t);
        if (r > 0)
            out.datosRemotos(clave, r);
    }
    StatusBar1->SetPanel(5, "QSO añadido (" + fila[1] + ")");
    if (Panel11->isVisible())
        RecalcularPuntos1Click();
}

/*
 * Applies command messages that arrive over the LAN to the log grid and the form.
 * ProcesarQSODesdeCadenaTCP_External upper-cases the text, parses it and checks it whole. It then
 * handles five commands: LOG fills the entry fields and adds a QSO, ELIMINAR deletes a row, EDITAR
 * rewrites cells, DIPLOMA replaces the stored award list and DESCONECTAR ends sharing. The two
 * receivers wrap it and set FProcesandoRemoto only for the duration of the call. The master side
 * also records the sender in SocketOrigen, ignores DESCONECTAR from slaves and relays the messages
 * it accepts.
 */
#include "app/main_window.h"

#include "core/geo/data_window.h"
#include "core/geo/station_geography.h"
#include "core/grid/log_book.h"
#include "core/grid/row_identity.h"
#include "core/logbook/log_book_window.h"
#include "core/qso/award_list.h"
#include "core/qso/band_plan.h"
#include "core/qso/comment_cell.h"
#include "core/qso/contact_lookup.h"
#include "core/qso/qso_edit_window.h"
#include "core/qso/qso_messages.h"
#include "core/qso/qso_outlets.h"
#include "core/qso/record_band_mode.h"
#include "core/qso/utc_clock.h"
#include "exchange/fields/upper_case.h"
#include "exchange/lan/lan_server.h"
#include "exchange/ports/command_message.h"
#include "exchange/ports/selector_items.h"
#include "platform/dialogs.h"
#include "platform/memo.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "platform/text_decode.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace {

// An award name as a line of diplomas.kjz: no line breaks, no control characters, no blanks around.
QString nombreDiploma(QString nombre)
{
    // Removes every Other_Control character, CR and LF included, even inside the name, then trims
    // the ends. For example, "WA\nE " becomes "WAE".
    nombre.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return nombre.trimmed();
}

} // namespace

bool TForm1::ProcesarQSODesdeCadenaTCP_External(const QString &Datos)
{
    // The text as the hidden memo gives it back: ending with a line break, upper case.
    const QString texto = mayusculas(Datos + QStringLiteral("\r\n"));
    vaciaPendientes();
    const CommandMessage m = readCommandMessage(texto);
    // A message with no end-of-record and no parse error skips every command. It still reaches
    // saveLater and returns true.
    if (m.hasEor || !m.error.isEmpty()) {
        // Checked whole before anything is written: a refused message writes nothing.
        const QString motivo = checkCommandMessage(m, StringGrid1->RowCount());
        if (!motivo.isEmpty()) {
            // The refusal is named after the command, or "Mensaje" when there is none, and shown
            // in panel 5. Returning false stops the master from relaying the message.
            const QString nombre = m.command.isEmpty() ? QStringLiteral("Mensaje") : m.command;
            StatusBar1->SetPanel(5, nombre + " rechazado: " + motivo);
            return false;
        }
        // campo returns an iterator for the present-and-use cases, hay only tests presence, and
        // valor gives an empty string when the field is absent.
        const auto campo = [&m](const char *nombre) { return m.fields.constFind(QString::fromLatin1(nombre)); };
        const auto hay = [&m](const char *nombre) { return m.fields.contains(QString::fromLatin1(nombre)); };
        const auto valor = [&m](const char *nombre) { return m.fields.value(QString::fromLatin1(nombre)); };
        GridModel *grid = StringGrid1->Model();

        if (m.command == u"LOG") {
            Edit1->setText(valor("CALL"));
            // What the message carries, listed by the selectors or not; they stay as they are.
            freqsocket = receivedFrequency(valor("FREQ"));
            freqRegistroSocket = true;
            bandasocket = bandaDeRegistro(valor("BAND"), freqsocket, elementos(ComboBox1));
            modosocket = modoDeRegistro(valor("SUBMODE"), valor("MODE"), elementos(ComboBox2));
            // When the message has no date or time, the values left from an earlier message stay.
            if (hay("QSO_DATE"))
                fechasocket = adifDateToLog(valor("QSO_DATE"));
            if (hay("TIME_ON"))
                horasocket = adifTimeToLog(valor("TIME_ON"));
            enviadasocket = valor("RST_SENT");
            recibidasocket = valor("RST_RCVD");
            if (hay("GRIDSQUARE")) {
                gridsquare = valor("GRIDSQUARE");
                Label7->setText(damedistancia(gridsquare));
            }
            // A peer's comment cell: its line-break markers came upper-cased.
            comment = comentarioCompartido(valor("COMMENT"));
            operadorsocket = valor("OPERATOR");
            // Edit5 is overwritten only when MATRI is present.
            if (hay("MATRI"))
                Edit5->setText(valor("MATRI"));
            // The add runs last, after every received value is in place.
            SpeedButton1Click();
        } else if (m.command == u"ELIMINAR") {
            // toInt gives 0 for text that is not a number.
            const int r = valor("ELIMINA").trimmed().toInt();
            StatusBar1->SetPanel(5, "QSO eliminado");
            DeleteRow(StringGrid1, r);
            // With more than two rows, the selection moves to RowCount() - 2. For example, 10 rows
            // selects row 8.
            if (StringGrid1->RowCount() > 2)
                StringGrid1->SetRow(StringGrid1->RowCount() - 2);
            Button1Click();
            dameconfirmados();
            libro->saveLater();
            if (Panel11->isVisible()) {
                RecalcularPuntos1Click();
                // A memo of fewer than 45 lines gets 28 "--" lines added. For example, 20 lines
                // becomes 48.
                if (Form4->Memo1->LineCount() < 45)
                    Form4->Memo1->SetLines(Form4->Memo1->Lines() + QStringList(28, QStringLiteral("--")));
                guardaPuntuacionEnParametros();
            }
        } else if (m.command == u"EDITAR") {
            const int r = valor("ESTE").trimmed().toInt();
            // The call before the edit is kept so that the check further down can tell whether it
            // changed.
            const QString indicativoAntes = grid->Cells(1, r);
            const QString fecha = valor("QSO_DATE"), hora = valor("TIME_ON");
            if (auto it = campo("CALL"); it != m.fields.cend())
                grid->SetCells(1, r, *it);
            if (auto it = campo("BAND"); it != m.fields.cend())
                grid->SetCells(4, r, *it);
            // The row only, never the frequency box; in MHz as the add stores it.
            if (auto it = campo("FREQ"); it != m.fields.cend())
                grid->SetCells(29, r, frecuenciaRecibida(grid->Cells(4, r), receivedFrequency(*it)));
            if (auto it = campo("MODE"); it != m.fields.cend())
                grid->SetCells(5, r, *it);
            // Unlike the other fields, date and time are written whether present or not. Column 13
            // gets their epoch seconds, or empty text when momentoQso finds no moment.
            grid->SetCells(3, r, adifDateToLog(fecha));
            grid->SetCells(2, r, adifTimeToLog(hora));
            const auto momento = momentoQso(adifDateToLog(fecha), adifTimeToLog(hora));
            grid->SetCells(13, r, momento ? QString::number(momento->toSecsSinceEpoch()) : QString());
            if (auto it = campo("RST_SENT"); it != m.fields.cend())
                grid->SetCells(6, r, *it);
            if (auto it = campo("RST_RCVD"); it != m.fields.cend())
                grid->SetCells(7, r, *it);
            if (auto it = campo("EMAIL"); it != m.fields.cend())
                grid->SetCells(25, r, *it);
            if (auto it = campo("GRIDSQUARE"); it != m.fields.cend()) {
                grid->SetCells(24, r, *it);
                Label7->setText(damedistancia(*it));
            }
            if (auto it = campo("COMMENT"); it != m.fields.cend())
                grid->SetCells(27, r, comentarioCompartido(comentarioACelda(*it)));
            if (auto it = campo("UNDIPLOM"); it != m.fields.cend()) {
                grid->SetCells(28, r, *it);
                // The edit window's list belongs to the QSO it shows.
                if (Form5 && Form5->isVisible() && Form5->filaeditada == r)
                    Form5->ListBox1->addItem(*it);
            }
            if (auto it = campo("OPERATOR"); it != m.fields.cend())
                grid->SetCells(12, r, *it);
            // Name and address belong to the call: kept while the call stays.
            if (grid->Cells(1, r) != indicativoAntes)
                for (int c = 19; c <= 23; ++c)
                    grid->SetCells(c, r, QString());
            const QsoOutlets &out = qsoOutlets();
            // Remote data is asked for only off 11M, with either data source ticked and an outlet
            // installed.
            if (ComboBox1->currentText() != u"11M" && (DatosdeQRZcom1->isChecked() || DatosdeQRZcom2->isChecked())
                && out.datosRemotos)
                out.datosRemotos(rowIdentity(*grid, r), r);
            if (Panel11->isVisible())
                RecalcularPuntos1Click();
            const QString indicativo = grid->Cells(1, r), banda = grid->Cells(4, r);
            damedatos(indicativo, banda);
            // An unknown call falls back to a default datosindi.
            const datosindi d = datosContacto(indicativo, banda, Form2->divisiones(), Form2->prefijos()).value_or(datosindi{});
            // The row is looked up again by its identity, starting at r. Columns 8 to 11 are
            // written only when it is found above row 0.
            const int fila = findRow(*grid, rowIdentity(*grid, r), r);
            if (fila > 0) {
                grid->SetCells(8, fila, d.dxcc);
                grid->SetCells(9, fila, d.conti);
                grid->SetCells(10, fila, d.cq);
                grid->SetCells(11, fila, d.itu);
            }
            Button1Click();
            dameconfirmados();
        } else if (m.command == u"DIPLOMA") {
            const QString lista = valor("DIPLOMAS");
            if (!lista.isEmpty()) {
                QStringList nombres;
                for (const QString &pieza : lista.split(u'|')) {
                    const QString nombre = nombreDiploma(pieza);
                    if (!nombre.isEmpty())
                        nombres << nombre;
                }
                // The names are sorted without regard to case before the combo box is filled and
                // the file is saved. A failed save shows its error text in panel 5.
                ordenaSinMayusculas(nombres);
                Form5->ComboBox4->clear();
                Form5->ComboBox4->addItems(nombres);
                QString error;
                if (guardaDiplomas(nombres, &error))
                    StatusBar1->SetPanel(5, "Diplomas actualizados");
                else
                    StatusBar1->SetPanel(5, "No se ha podido guardar diplomas.kjz: " + error);
                // The master passes its own sorted list on, never the text it received.
                if (Master1->isChecked() && ServerSocket1->isOpen())
                    ServerSocket1->sendToAll(encodeCp1252(mensajeDiploma(nombres)), SocketOrigen);
            }
        } else if (m.command == u"DESCONECTAR") {
            // Sharing ends by the same routine as "Desactivado", servers included.
            Desactivado1->trigger();
            Sincronizar1->menuAction()->setChecked(false);
            StatusBar1->SetPanel(5, "Desconectado del MASTER");
            muestraglobo(MensajeBarraTareas, "Aviso", "Te has desconectado del MASTER...", 2, 10000);
            StatusBar1->SetPanel(7, QString());
            // Slave-mode menu locking is lifted by passing true.
            habilitaMenusEsclavo(true);
            Dialogs::showMessage("Te has desconectado del MASTER porque ha cambiado de log...");
        }
    }
    // This runs for every message that was not refused, including those that skipped all commands.
    libro->saveLater();
    return true;
}

void TForm1::ProcesarQSORecibidoDesdeEsclavoEnMaster(const QString &texto, int origen)
{
    const QString direccion = ServerSocket1->address(origen);
    StatusBar1->SetPanel(5, "Recibido de esclavo " + direccion);
    // This upper-cased copy is used only for the tag checks. The relay below sends the original
    // text.
    const QString mayus = texto.toUpper();
    // Only a master sends DESCONECTAR; carried out here it would cut every other slave.
    if (mayus.contains(u"<COMMAND:11>DESCONECTAR")) {
        StatusBar1->SetPanel(5, "DESCONECTAR de esclavo " + direccion + " ignorado");
        return;
    }
    // The DIPLOMA branch reads this to pass the sender to sendToAll.
    SocketOrigen = origen;
    FProcesandoRemoto = true;
    // The destructor clears both members on every path out, including the early returns below.
    struct Fin
    {
        TForm1 *f;
        ~Fin()
        {
            f->FProcesandoRemoto = false;
            f->SocketOrigen = 0;
        }
    } fin{this};
    // A refused message is not relayed.
    if (!ProcesarQSODesdeCadenaTCP_External(texto))
        return;
    // DIPLOMA is not relayed as received, because its branch has already sent the sorted list.
    if (mayus.contains(u"<COMMAND:7>DIPLOMA"))
        return;
    if (ServerSocket1->isOpen())
        ServerSocket1->sendToAll(encodeCp1252(texto), origen);
}

// The master's messages set no origin, their result is ignored and nothing is relayed.
void TForm1::ProcesarQSORecibidoDesdeMaster(const QString &texto)
{
    StatusBar1->SetPanel(5, "Recibido del MASTER");
    FProcesandoRemoto = true;
    struct Fin
    {
        TForm1 *f;
        ~Fin() { f->FProcesandoRemoto = false; }
    } fin{this};
    ProcesarQSODesdeCadenaTCP_External(texto);
}

/*
 * Dialog that edits one QSO row of the main log grid, opened through Form1's editarQSO event.
 * abreFila copies the row's cells into the fields and shows the dialog modally, and FormShow then
 * records the row's identity and sets which fields are enabled. Guardar validates the fields,
 * finds the row again by that identity, rewrites its 30 cells, saves the grid file and refreshes
 * the main window. When the log is shared it also sends the edit to LAN peers. Award references
 * live in ListBox1 as "REF @ AWARD" lines, and the award names in ComboBox4 are kept sorted and
 * saved to a file.
 */
#include "core/qso/band_from_frequency.h"
#include "core/qso/qso_edit_window.h"

#include "app/main_window.h"
#include "app/styles.h"
#include "core/qso/award_list.h"
#include "core/qso/band_plan.h"
#include "core/qso/comment_cell.h"
#include "core/geo/data_window.h"
#include "core/qso/contact_lookup.h"
#include "core/qso/contact_worker.h"
#include "core/geo/decimal_text.h"
#include "core/qso/qso_messages.h"
#include "core/qso/qso_outlets.h"
#include "core/qso/utc_clock.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TForm5 *Form5 = nullptr;

namespace {
void pintaRojo(QLineEdit *caja)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, Qt::red);
    caja->setPalette(p);
}

QString yn(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace

TForm5::TForm5(QWidget *parent)
    : QDialog(parent)
{
    Form5 = this;
    buildUi();
    onEvent(Form1, &TForm1::editarQSO, this, [this](int row) { abreFila(row); });
}

void TForm5::abreFila(int row)
{
    const TStringGrid *grid = Form1->StringGrid1;
    const auto cell = [grid, row](int col) { return grid->Cells(col, row); };
    PageControl1->setCurrentIndex(0);
    Edit1->setText(cell(1));
    // Cell 29 is shown only when parseDecimal accepts it; any other text leaves the frequency box
    // empty.
    Edit14->setText(parseDecimal(cell(29)) ? cell(29) : QString());
    Edit2->setText(cell(7));
    Edit3->setText(cell(6));
    Edit4->setText(cell(12));
    MaskEdit1->setText(cell(2));
    MaskEdit2->setText(cell(3));
    ComboBox1->setCurrentText(cell(4));
    ComboBox2->setCurrentText(cell(5));
    CheckBox1->setChecked(cell(14) == u"Y");
    CheckBox2->setChecked(cell(15) == u"Y");
    ComboBox3->setCurrentText(cell(16));
    CheckBox3->setChecked(cell(17) == u"Y");
    CheckBox4->setChecked(cell(18) == u"Y");
    const QList<QLineEdit *> contacto = {Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12};
    for (int i = 0; i < contacto.size(); ++i)
        contacto[i]->setText(cell(19 + i));
    Memo3->setPlainText(celdaAComentario(cell(27)));
    ListBox1->clear();
    // Cell 28 holds references each followed by '+', so "A+B+" splits into "A", "B" and a trailing
    // empty item that removeLast drops; an empty cell ends as an empty list.
    QStringList referencias = cell(28).split(u'+');
    referencias.removeLast();
    ListBox1->addItems(referencias);
    // Set before showing, because FormShow runs from showEvent and reads filaeditada to capture
    // the row's identity.
    filaeditada = row;
    Dialogs::showModal(this);
}

TForm5::~TForm5()
{
    if (Form5 == this)
        Form5 = nullptr;
}

void TForm5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm5::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    FormHide();
}

bool TForm5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the reference box adds the reference and anywhere else saves; returning true
        // keeps the key from the watched widget, so a memo gets no new line.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit13)
                SpeedButton6->click();
            else
                SpeedButton2->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList TForm5::diplomas() const
{
    QStringList nombres;
    for (int i = 0; i < ComboBox4->count(); ++i)
        nombres << ComboBox4->itemText(i);
    return nombres;
}

void TForm5::ordenaDiplomas()
{
    QStringList nombres = diplomas();
    ordenaSinMayusculas(nombres);
    ComboBox4->clear();
    ComboBox4->addItems(nombres);
    // Index -1 leaves no award selected after the list is rebuilt.
    ComboBox4->setCurrentIndex(-1);
}

void TForm5::FormShow()
{
    // The identity taken here is what SpeedButton2Click uses to find the same QSO again if rows
    // moved while the window was open.
    m_clave = rowIdentity(*Form1->StringGrid1->Model(), filaeditada);
    ComboBox4->clear();
    ComboBox4->addItems(leeDiplomas());
    ordenaDiplomas();
    const bool esclavo = Form1->esEsclavo();
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, CheckBox2, CheckBox3, CheckBox4, ComboBox3, Edit5,
                                                       Edit6, Edit7, Edit8, Edit9, Edit12, SpeedButton4})
        w->setEnabled(!esclavo);
    // These widgets are only ever enabled here, so a slave keeps whatever state they already had.
    if (!esclavo)
        for (QWidget *w : std::initializer_list<QWidget *>{Edit10, Edit11, Edit13, SpeedButton6, SpeedButton7, Memo3,
                                                           ListBox1, ComboBox4})
            w->setEnabled(true);
    if (Edit14->text() == u"0")
        Edit14->clear();
    Edit1->setFocus();
}

void TForm5::FormHide()
{
    if (Form1->Panel11->isVisible())
        Form1->RecalcularPuntos1Click();
}

void TForm5::SpeedButton1Click()
{
    reject();
}

void TForm5::SpeedButton2Click()
{
    // A typed frequency must pass bandaPorFrecuencia; when it returns false nothing is saved.
    if (!Edit14->text().isEmpty() && !bandaPorFrecuencia(Edit14, ComboBox1))
        return;
    bool valido = true;
    // Minimum lengths are 3 for the call and 2 for each report. Every short box turns red and
    // focus ends on the last one, so "EA" as call and "5" as sent report leave focus on the sent
    // report.
    for (auto [caja, minimo] : {std::pair{Edit1, 3}, std::pair{Edit2, 2}, std::pair{Edit3, 2}}) {
        if (caja->text().size() < minimo) {
            pintaRojo(caja);
            caja->setFocus();
            valido = false;
        }
    }
    if (!valido)
        return;
    const auto momento = momentoQso(MaskEdit2->text(), MaskEdit1->text());
    if (!momento) {
        // If the date is valid at "00:00", the time must be the bad part and its box is marked;
        // otherwise the date box is marked.
        QLineEdit *caja = momentoQso(MaskEdit2->text(), QStringLiteral("00:00")) ? MaskEdit1 : MaskEdit2;
        pintaRojo(caja);
        caja->setFocus();
        Dialogs::showMessage(QString::fromUtf8("QSO no guardado: fecha u hora no válida"));
        return;
    }

    // Remote commands keep running while the window is open: the row is found again.
    TStringGrid *grid = Form1->StringGrid1;
    // findRow gets the last known row as a hint and returns a negative value when the identity no
    // longer matches any row.
    const int fila = findRow(*grid->Model(), m_clave, filaeditada);
    if (fila < 0) {
        Dialogs::showMessage("Este contacto ya no está en el log (se ha borrado o cambiado); no se guarda.");
        return;
    }
    filaeditada = fila;
    const QString banda = ComboBox1->currentText();
    // An unknown call leaves the default datosindi, so columns 8 to 11 become empty.
    const datosindi d = datosContacto(Edit1->text(), banda, Form2->divisiones(), Form2->prefijos()).value_or(datosindi{});
    QStringList referencias;
    for (int i = 0; i < ListBox1->count(); ++i)
        referencias << ListBox1->item(i)->text();
    // Starting from the current cells keeps columns the dialog does not edit, such as the serial
    // in column 0; resize pads a shorter row to 30 cells.
    QStringList c = grid->Model()->Rows(fila);
    c.resize(30);
    c[1] = Edit1->text();
    c[2] = HoraUTC(*momento);
    c[3] = FechaUTC(*momento);
    c[4] = banda;
    c[5] = ComboBox2->currentText();
    c[6] = Edit3->text();
    c[7] = Edit2->text();
    c[8] = d.dxcc;
    c[9] = d.conti;
    c[10] = d.cq;
    c[11] = d.itu;
    c[12] = Edit4->text();
    c[13] = QString::number(momento->toSecsSinceEpoch());
    c[14] = yn(CheckBox1);
    c[15] = yn(CheckBox2);
    c[16] = ComboBox3->currentText();
    c[17] = yn(CheckBox3);
    c[18] = yn(CheckBox4);
    const QList<QLineEdit *> contacto = {Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12};
    for (int i = 0; i < contacto.size(); ++i)
        c[19 + i] = contacto[i]->text();
    c[27] = comentarioACelda(Memo3->toPlainText());
    c[28] = referenciasACelda(referencias);
    c[29] = Edit14->text();
    // Shared, the row keeps the text the peers store from the message.
    const bool compartida = !Form1->FProcesandoRemoto && Form1->compartiendoLan();
    if (compartida)
        celdasCompartidas(c, true);
    grid->Model()->SetRowCells(fila, c);
    // The identity is taken again from the rewritten row, so a later save and datosRemotos use the
    // edited values.
    m_clave = rowIdentity(*grid->Model(), fila);

    Form1->Edit1->setFocus();
    // A failed save is reported by the save itself; peers still learn of the edit already made.
    Form1->SaveStringGrid(grid, rutagrd);
    Form1->colorlista = Qt::darkGreen;
    Form1->ListBox1->viewport()->update();
    Form1->SpeedButton1->setText(QString::fromUtf8("&Añadir QSO"));
    QFont normal = Form1->SpeedButton1->font();
    normal.setBold(false);
    Form1->SpeedButton1->setFont(normal);
    setButtonTextColor(Form1->SpeedButton1, Qt::black);
    // The edit is sent after the local save, and a missing connection to the master is reported
    // because the last argument is true.
    if (compartida)
        Form1->enviaComandoLan(mensajeEditar(c, fila), "Error enviando QSO al MASTER", true);
    Form1->dameconfirmados();
    QsoOutlets &out = qsoOutlets();
    // Remote data is asked for only off 11M, with either callbook option checked and a handler
    // installed.
    if (banda != u"11M" && (Form1->DatosdeQRZcom1->isChecked() || Form1->DatosdeQRZcom2->isChecked())
        && out.datosRemotos)
        out.datosRemotos(m_clave, fila);
    Form1->Button1Click();
    Form1->limpiaContacto();
    new TDameDatosLocal(fila, c[1], c[4]);
    accept();
}

void TForm5::SpeedButton4Click()
{
    if (ComboBox1->currentText() == u"11M")
        return;
    if (qsoOutlets().descargarInfo)
        qsoOutlets().descargarInfo();
}

void TForm5::SpeedButton6Click()
{
    // The " @ " separator is what EditarEntrada1Click splits on later.
    ListBox1->addItem(Edit13->text() + " @ " + ComboBox4->currentText());
    ComboBox4->setCurrentIndex(-1);
    Edit13->clear();
}

void TForm5::SpeedButton7Click()
{
    const QString nombre = Dialogs::inputText("Nuevo Diploma", "Teclea el nombre del Diploma", QString());
    if (nombre.isEmpty())
        return;
    // Names are uppercased and re-sorted before saving. The list is sent to peers even when saving
    // fails, and a missing connection is not reported.
    ComboBox4->addItem(nombre.toUpper());
    ordenaDiplomas();
    QString error;
    if (!guardaDiplomas(diplomas(), &error))
        Dialogs::error("No se ha podido guardar diplomas.kjz: " + error);
    Form1->enviaComandoLan(mensajeDiploma(diplomas()), "Error enviando al MASTER", false);
}

void TForm5::EditarEntrada1Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    const QString texto = item->text();
    // Without " @ " the whole line is the reference and the award is empty.
    const int at = texto.indexOf(" @ ");
    const QString referencia = at < 0 ? texto : texto.left(at);
    const QString diploma = at < 0 ? QString() : texto.mid(at + 3);
    // A cancelled box (empty answer) keeps what it was pre-filled with.
    const auto pregunta = [](const QString &prompt, const QString &antes) {
        const QString r = Dialogs::inputText("Editar Entrada", prompt, antes);
        return (r.isEmpty() ? antes : r).toUpper();
    };
    const QString nuevaReferencia = pregunta("Teclea la referencia", referencia);
    const QString nuevoDiploma = pregunta("Teclea el Diploma", diploma);
    item->setText(nuevaReferencia + " @ " + nuevoDiploma);
}

void TForm5::EliminarEntrada1Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    if (Dialogs::askYesNo(QString::fromUtf8("¿De verdad quieres borrar esta referencia?")))
        delete item;
}

void TForm5::Edit1Change()
{
    // An empty QPalette clears the red set by pintaRojo.
    Edit1->setPalette(QPalette());
    if (Edit1->text().isEmpty()) {
        // An empty call clears the main window's list and asks for no data.
        if (Form1->ListBox1)
            Form1->ListBox1->clear();
        return;
    }
    Form1->damedatos(Edit1->text(), ComboBox1->currentText());
    Form1->compruebapartereves(Edit1->text());
}

void TForm5::ComboBox1Change()
{
    Edit14->clear();
}

/*
 * Contact-entry handlers of TForm11. They fill the boxes Edit2 to Edit7 from typing or from words
 * picked in RichEdit1. Edit2 is mirrored into the main window's Edit1 and Edit7 into its Edit5,
 * and the contact is handed to the main window's SpeedButton1Click. Form1 is checked before each
 * use; when it is null the local boxes still change, but nothing is mirrored or logged. A lookup
 * started by iniciaBusqueda is stopped through paraBusqueda before the boxes are emptied and
 * before the contact is added.
 */
#include "radio/digital/digital_window.h"

#include "app/main_window.h"
#include "app/styles.h"
#include "platform/dialogs.h"
#include "radio/digital/digital_frequencies.h"
#include "radio/digital/digital_modes.h"
#include "radio/digital/indicators.h"
#include "radio/digital/macro_set.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Background of Edit2 in the "Windows" style and of Edit7 once it has been typed in or set from
// the menu.
const QColor kContacto = colorBgr(0xFDF0FF);

void pinta(QLineEdit *e, const QColor &fondo, const QColor &texto)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, texto);
    e->setPalette(p);
}

void pintaTexto(QLineEdit *e, const QColor &texto)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, texto);
    e->setPalette(p);
}

QString sinBlancos(QString texto)
{
    texto.remove(u' ');
    return texto;
}

// True only when the main window exists and its Edit5 would be enabled if Panel3 were; only then
// is the exchange mirrored and required.
bool intercambioActivo()
{
    return Form1 && Form1->Edit5->isEnabledTo(Form1->Panel3);
}
} // namespace

void TForm11::limpiaContacto()
{
    // The lookup of the contact that goes must not fill in the next one.
    paraBusqueda();
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        e->clear();
}

// A "DUPE!" caption on the main window's SpeedButton1 turns Edit2's text red and leaves S_Meter
// alone. Otherwise the style sets the colours, and a style other than "Windows" or "Carbon"
// changes nothing before the repaint.
void TForm11::marcaDuplicado()
{
    if (Form1 && Form1->SpeedButton1->text() == u"DUPE!") {
        pintaTexto(Edit2, Qt::red);
        return;
    }
    const QPalette estilo = QApplication::palette();
    if (m_estilo == u"Windows") {
        S_Meter->ForeColor = estilo.color(QPalette::Button);
        pinta(Edit2, kContacto, estilo.color(QPalette::Text));
    } else if (m_estilo == u"Carbon") {
        S_Meter->ForeColor = estilo.color(QPalette::Button);
        pinta(Edit2, estilo.color(QPalette::Window), Qt::white);
    }
    S_Meter->update();
}

void TForm11::Edit2Enter()
{
    limpiaContacto();
}

// Runs on every key release in Edit2, so the main window's Edit1 follows each keystroke.
void TForm11::Edit2KeyUp()
{
    if (Form1)
        Form1->Edit1->setText(Edit2->text());
    marcaDuplicado();
}

void TForm11::Edit2Exit()
{
    // Leaving the box repeats the keystroke handling, keeps Label9's text in m_senal, and starts a
    // lookup only for three or more characters.
    Edit2KeyUp();
    m_senal = Label9->text();
    if (Edit2->text().size() > 2)
        iniciaBusqueda();
}

void TForm11::copiaIntercambio(const QString &texto)
{
    // Padded before mirroring, so "7" becomes "007" in both boxes.
    Edit7->setText(completaIntercambio(texto));
    if (intercambioActivo())
        Form1->Edit5->setText(Edit7->text());
}

void TForm11::Edit7Exit()
{
    copiaIntercambio(Edit7->text());
}

void TForm11::Edit7KeyUp()
{
    pinta(Edit7, kContacto, Edit7->palette().color(QPalette::Text));
}

void TForm11::empiezaContacto(const QString &indicativo)
{
    Edit2->setText(indicativo);
    if (Form1)
        Form1->Edit1->setText(indicativo);
    marcaDuplicado();
}

void TForm11::RichEdit1DblClick()
{
    // While Timer4 runs, the click first goes through BtnTXClick.
    if (Timer4->isActive())
        BtnTXClick();
    const QString seleccion = RichEdit1->textCursor().selectedText();
    // With a call already entered, the selected word is kept in m_palabra for the menu handlers
    // below; with none, the word starts a new contact.
    if (!Edit2->text().isEmpty()) {
        m_palabra = seleccion;
        PopupMenu4->popup(QCursor::pos());
        return;
    }
    limpiaContacto();
    if (Form1)
        Form1->Edit5->clear();
    m_senal = Label9->text();
    empiezaContacto(sinBlancos(seleccion));
    // A duplicate call is left in the boxes, but no lookup starts for it.
    if (Form1 && Form1->SpeedButton1->text() == u"DUPE!")
        return;
    if (Edit2->text().size() > 2)
        iniciaBusqueda();
}

void TForm11::RichEdit1Click()
{
    if (Timer4->isActive())
        BtnTXClick();
}

void TForm11::Indicativo1Click()
{
    // Starts a new contact from the kept word; Edit2 is not cleared because empiezaContacto
    // overwrites it.
    m_palabra = sinBlancos(m_palabra);
    for (QLineEdit *e : {Edit3, Edit4, Edit5, Edit6, Edit7})
        e->clear();
    if (Form1)
        Form1->Edit5->clear();
    empiezaContacto(m_palabra);
    if (Form1 && Form1->SpeedButton1->text() == u"DUPE!")
        return;
    m_senal = Label9->text();
    if (Edit2->text().size() > 2)
        iniciaBusqueda();
}

void TForm11::Nombre1Click()
{
    Edit3->setText(m_palabra);
}

void TForm11::Locator1Click()
{
    // Blanks are removed only for Edit4; Edit3, Edit5 and Edit6 take the word as it is.
    Edit4->setText(sinBlancos(m_palabra));
}

void TForm11::Ciudad1Click()
{
    Edit5->setText(m_palabra);
}

void TForm11::Pas1Click()
{
    Edit6->setText(m_palabra);
}

void TForm11::Intercambio1Click()
{
    copiaIntercambio(m_palabra);
    // Recoloured here because text set from code sends no key release, so Edit7KeyUp does not run.
    pinta(Edit7, kContacto, Edit7->palette().color(QPalette::Text));
}

void TForm11::MenuItem1Click()
{
    RichEdit1->clear();
    limpiaContacto();
    if (Form1)
        Form1->Edit5->clear();
}

void TForm11::Limpiar1Click()
{
    RichEdit2->clear();
}

void TForm11::SpeedButton3Click()
{
    if (Form1)
        Form1->Edit1->clear();
    limpiaContacto();
    if (Form1)
        Form1->Edit5->clear();
}

// Checks in order: the main window exists, the call has at least three characters, the exchange is
// present when intercambioActivo holds, and a log is open. The lookup is stopped and the exchange
// padded and mirrored before the log check, so both stay done even when no log is open.
void TForm11::SpeedButton8Click()
{
    if (!Form1)
        return;
    if (Edit2->text().size() < 3) {
        Dialogs::showMessage("El Indicativo no es correcto < de 3 caracteres...");
        return;
    }
    paraBusqueda();
    if (intercambioActivo() && Edit7->text().isEmpty()) {
        Dialogs::showMessage("Falta Intercambio...");
        return;
    }
    copiaIntercambio(Edit7->text());
    if (!Form1->IntercambiodeLog1->isEnabled()) {
        Dialogs::showMessage("No hay ningún log abierto.");
        return;
    }
    // The add takes this contact (and only this one) and empties the boxes when it took it.
    Form1->esmgm = 1;
    // The main window's mode is set from this window's CBMode index before its add runs.
    Form1->ComboBox2->setCurrentText(modoLogDeIndice(CBMode->currentIndex()));
    Form1->SpeedButton1Click();
}

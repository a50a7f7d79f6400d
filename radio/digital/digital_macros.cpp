/*
 * Turns macro text into transmitted text. The flags found by preparaMacro can clear the contact,
 * key the modem or request receive after sending. Tags are expanded from this window's contact
 * boxes and from fields of other forms. Macro 1 can repeat on its own: Timer4 counts
 * m_contadorAuto down from AutoTime while the station is in receive, blinks its panel, and resends
 * macro 1 at zero. RestAuto and restauraMacro1DesdeFichero undo that display. A macro containing
 * "CQ" can also send a spot to PSK Reporter.
 */
#include "radio/digital/digital_window.h"

#include "app/main_window.h"
#include "app/styles.h"
#include "core/geo/station_window.h"
#include "core/logbook/log_book_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "radio/digital/color_grid.h"
#include "radio/digital/digital_frequencies.h"
#include "radio/digital/macro_editor_window.h"
#include "radio/digital/macro_set.h"
#include "radio/digital/macro_tags.h"
#include "radio/modem/tmmvari.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {
// Sets only the Window role; the window file's colorFondo also sets Base for text boxes.
void fondo(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// A memo's text as the macro takes it: every line followed by a line break.
QString textoDeMemo(const QPlainTextEdit *memo)
{
    const QString t = memo->toPlainText();
    // An empty memo gives an empty string rather than a lone line break. "CQ CQ" becomes "CQ
    // CQ\n".
    return t.isEmpty() ? QString() : t + u'\n';
}
} // namespace

// Each form that does not exist leaves its values empty, so the matching tags expand to nothing.
QString TForm11::ExpandMacroTags(const QString &texto) const
{
    ValoresMacro v;
    v.miIndi = Form4 ? Form4->Edit3->text() : QString();
    v.indi = Edit2->text();
    v.senal = m_senal;
    if (Form1) {
        v.referencia = Form1->Label49->text();
        v.frecuencia = Form1->Edit4->text();
        v.banda = Form1->ComboBox1->currentText();
        v.version = TForm1::GetAppVersion();
        v.numeral = QString::number(Form1->progresivo);
    }
    if (Form3) {
        v.locator = Form3->Edit7->text();
        v.miNombre = Form3->Edit1->text();
    }
    v.ahora = QDateTime::currentDateTime();
    v.suNombre = Edit3->text();
    v.inter = Edit7->text();
    return ::ExpandMacroTags(texto, v);
}

void TForm11::aplicaMacro(const QString &texto, bool macro1)
{
    // preparaMacro gives the text without control markers plus the limpia, tx, rx and automatico
    // flags.
    const MacroPreparada m = preparaMacro(texto, macro1);
    if (m.limpia) {
        limpiaContacto();
        if (Form1)
            Form1->Edit5->clear();
    }
    // The appended text is written in the normal text colour, so it does not take on the red of
    // the sent part. pintaEnviado then re-reds only what has been sent.
    const auto poneEnEnvio = [this](const QString &expandido, bool tx, bool rx) {
        QTextCursor c(RichEdit2->document());
        c.movePosition(QTextCursor::End);
        QTextCharFormat normal;
        normal.setForeground(RichEdit2->palette().color(QPalette::Text));
        c.insertText(expandido, normal);
        pintaEnviado();
        QTextCursor fin = RichEdit2->textCursor();
        fin.movePosition(QTextCursor::End);
        RichEdit2->setTextCursor(fin);
        RichEdit2->setFocus();
        if (tx)
            VARI->set_bTX(true);
        if (rx)
            VARI->set_bReqRX(true);
    };
    const QString expandido = ExpandMacroTags(m.texto);
    // The over going out has sent its last character and is on its way back
    // to receive: the send box is emptied when it ends, and a transmission
    // asked for now would go with it. It starts once that over has ended.
    const bool terminando =
        VARI->bTX() && VARI->bReqRX() && m_indiceTx >= RichEdit2->document()->characterCount() - 1;
    if (m.tx && terminando) {
        // The connection is held in a shared_ptr so the slot can disconnect itself after the first
        // receive state. This makes it a one-shot wait.
        auto espera = std::make_shared<QMetaObject::Connection>();
        *espera = QObject::connect(
            VARI, &TMMVARI::OnTxState, this, guarded([this, poneEnEnvio, expandido, rx = m.rx, espera](int estado) {
                // Only state 0, receive, ends the wait; intermediate states are ignored.
                if (estado != 0)
                    return;
                QObject::disconnect(*espera);
                // After the window has taken the end of the over (send box
                // emptied, transmitter unkeyed); not once it is closed.
                QTimer::singleShot(0, this, guarded([this, poneEnEnvio, expandido, rx] {
                    if (isVisible() && VARI->bActive())
                        poneEnEnvio(expandido, true, rx);
                }));
            }));
    } else {
        poneEnEnvio(expandido, m.tx, m.rx);
    }
    // The report checks the text without control markers and before tag expansion.
    autoReporte(m.texto);
    // Only macro 1 with its automatic marker starts the countdown. It begins at AutoTime with the
    // blink phase reset.
    if (macro1 && m.automatico) {
        MacroAuto(1);
        m_contadorAuto = AutoTime;
        m_parpadeo = 0;
    }
}

void TForm11::macroClick(int k)
{
    // Only macros 2 to 12 come here; macro 1 goes through SpeedButton1Click.
    if (k < 2 || k > 12)
        return;
    // The legend turns red to mark the press. Timer3 turns it back to olive once the station is in
    // receive.
    fondo(leyendaMacro(k), colorBgr(0x0000FF));
    if (Timer4->isActive()) {
        RestAuto();
        if (k >= 4) {
            const auto c = colorDeNombre(Memo3->Line(25), QApplication::palette());
            if (c)
                setButtonTextColor(SpeedButton1, *c);
        }
    }
    if (!compruebaCat())
        return;
    // With no macro editor the macro is empty and only the empty-text path runs.
    aplicaMacro(Form14 ? textoDeMemo(Form14->macro(k)) : QString(), false);
}

void TForm11::SpeedButton1Click()
{
    // While the countdown runs, macro 1's button cancels the cycle instead of resending.
    if (m_contadorAuto > 0) {
        m_contadorAuto = 0;
        BtnTXClick();
        return;
    }
    if (!compruebaCat())
        return;
    // Macro 1 always starts from an empty send box and the first character.
    RichEdit2->clear();
    m_indiceTx = 0;
    aplicaMacro(Form14 ? textoDeMemo(Form14->macro1) : QString(), true);
}

void TForm11::autoReporte(const QString &textoSinControl)
{
    // Reports only when the checkbox is on and both other forms exist. The own call is ComboBox3
    // when it has text, otherwise Form3's Edit2.
    if (!CheckBox1->isChecked() || !Form1 || !Form3)
        return;
    const QString propio =
        Form1->ComboBox3->currentText().isEmpty() ? Form3->Edit2->text() : Form1->ComboBox3->currentText();
    // Only CQ texts are spotted, and only when Form3's own call box is filled, even if ComboBox3
    // supplied the call.
    if (!textoSinControl.contains(QLatin1String("CQ")) || Form3->Edit2->text().isEmpty())
        return;
    const QString locator = Form3->Edit7->text();
    // The main frequency box is converted to Hz for the band, as the log's frequency column stores
    // it.
    enviapskrporter(propio, propio, Form1->ComboBox2->currentText(),
                    frecuenciaHzDeCaja(Form1->ComboBox1->currentText(), Form1->Edit4->text()), locator, locator,
                    "CQ de " + propio + " in " + locator);
}

void TForm11::MacroAuto(int macro)
{
    // The caption is saved only when the timer starts from stopped, so a restart never saves a
    // countdown number as the caption.
    if (!Timer4->isActive())
        m_captionMacro1 = SpeedButton1->text();
    m_macroAuto = macro;
    Timer4->start();
}

void TForm11::Timer4Timer()
{
    // While transmitting, the countdown pauses: the panel is red and the button shows its normal
    // caption.
    if (VARI->bTX()) {
        fondo(Panel21, colorBgr(0x0000FF));
        SpeedButton1->setText(m_captionMacro1);
        return;
    }
    BtnTX->setText("CANCEL");
    if (m_macroAuto != 1)
        return;
    // With AutoTime 10 the button shows 9 down to 1 on successive receive ticks, then 0 resends.
    --m_contadorAuto;
    SpeedButton1->setText(QString::number(m_contadorAuto));
    setButtonTextColor(SpeedButton1, Qt::white);
    if (m_contadorAuto != 0) {
        const QColor verde = colorBgr(0x008000);
        const QColor resalte = QApplication::palette().color(QPalette::Highlight);
        // The first tick after a start is red; after that odd ticks use the style's highlight
        // colour and even ticks green.
        fondo(Panel21, m_parpadeo == 0 ? colorBgr(0x0000FF) : (m_parpadeo % 2 ? resalte : verde));
        ++m_parpadeo;
        return;
    }
    fondo(Panel21, colorBgr(0x0000FF));
    // Resends macro 1, then restarts the count because SpeedButton1Click does not reset it.
    SpeedButton1Click();
    m_contadorAuto = AutoTime;
    m_parpadeo = 0;
}

void TForm11::RestAuto()
{
    if (!Timer4->isActive())
        return;
    Timer4->stop();
    m_contadorAuto = 0;
    // The TX button goes back to "TX" only if Timer4Timer had relabelled it "CANCEL".
    if (BtnTX->text() == u"CANCEL")
        BtnTX->setText("TX");
    RichEdit2->clear();
    if (m_macroAuto == 1) {
        SpeedButton1->setText(m_captionMacro1);
        fondo(Panel21, colorBgr(0xC0C0C0));
        setButtonTextColor(SpeedButton1, Qt::black);
    }
}

void TForm11::restauraMacro1DesdeFichero()
{
    const QPalette estilo = QApplication::palette();
    if (const auto c = colorDeNombre(Memo3->Line(25), estilo))
        setButtonTextColor(SpeedButton1, *c);
    if (const auto c = colorDeNombre(Memo3->Line(24), estilo))
        fondo(Panel21, *c);
}

void TForm11::macroRightClick(int k)
{
    // Macro k opens editor tab k - 1 with that macro's stored colours selected in the grid.
    if (!Form14 || k < 1 || k > 12)
        return;
    Form14->TabbedNotebook1->setCurrentIndex(k - 1);
    Form14->ColorGrid1->SetBackgroundIndex(indiceColor(colorPanel[k - 1]));
    Form14->ColorGrid1->SetForegroundIndex(indiceColor(colorFuente[k - 1]));
    Form14->ColorGrid1->update();
    Dialogs::showModal(Form14);
}

void TForm11::teclaMacro(int tecla)
{
    // Key 12 presses SpeedButton8. Keys 1 to 11 press macros 2 to 12; any other value falls
    // outside macroClick's range and does nothing.
    if (tecla == 12) {
        fondo(Panel36, colorBgr(0x0000FF));
        SpeedButton8Click();
        return;
    }
    macroClick(tecla + 1);
}

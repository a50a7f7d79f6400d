// Every question and dialog opens in front of the window that asked for it,
// and answering it lets the program go on.
#include "wm_fixture.h"

#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_window.h"
#include "radio/digital/digital_window.h"
#include "radio/modem/loopback_audio.h"
#include "radio/modem/shared_capture.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// Shows the dialog, checks it is on top and fits, then answers it.
void expectDialog(const QString &titleOrText, const QString &button)
{
    const QPointer<QWidget> w = waitForWindow(titleOrText);
    expectOnTop(w, titleOrText);
    expectFits(w, titleOrText, XView());
    if (button.startsWith("key:"))
        key(button.mid(4).toLatin1().constData());
    else
        answer(w, button);
    if (!waitFor([w] { return !w || !w->isVisible(); }, 3000))
        throw UserError(("\"" + titleOrText + "\" stays open").toStdString());
}


struct DialogPath
{
    const char *name;
    std::function<void()> user;
};

const DialogPath kPaths[] = {
    {"first log book without municipality and operators",
     [] {
         click([] { return Form1->SpeedButton2; });
         QWidget *chooser = waitForWindow("Abrir Libro de Guardia");
         expectOnTop(chooser, "Abrir Libro de Guardia");
         click([] { return Form19->SpeedButton3; });
         QWidget *config = waitForWindow(QString::fromUtf8("Configuración de la Expedición"));
         expectOnTop(config, "Configuración de la Expedición");
         click([] { return Form4->Edit1; });
         type("PRUEBA");
         click([] { return Form4->Edit3; });
         type("EA1ABC");
         click([] { return Form4->SpeedButton1; });
         expectDialog("No has escrito un Municipio", QString::fromUtf8("Sí"));
         expectDialog(QString::fromUtf8("No has añadido operadores"), QString::fromUtf8("Sí"));
         if (!waitFor([] { return Form1->IntercambiodeLog1->isEnabled() && !Form4->isVisible(); }))
             throw UserError("the log book is not created");
     }},
    {"digital window without network, its macro editor and an unset memory",
     [] {
         // The sound card is a loopback line: the test machine has none.
         onGui([] {
             auto *air = new kjz::modem::LoopbackChannel(qApp);
             Form11->Captura->setDevice([air] { return air->endpoint(); });
         });
         click([] { return Form1->SpeedButton4; });
         expectDialog("No se ha podido acceder al PSKReporterMap...", "Aceptar");
         const bool on = onGui([] { return Form11->BtnActive->isChecked(); });
         click([] { return Form11->BtnActive; });
         if (!waitFor([on] { return Form11->BtnActive->isChecked() != on; }))
             throw UserError("the digital window does not take \"ON Digi\"");
         click([] { return Form11->botonMacro(1); }, 3);
         expectDialog(QString::fromUtf8("Configuración de Macros"), "key:Escape");
         click([] { return Form11->botonMemoria(1); });
         expectDialog("Frecuencia", "key:Escape");
     }},
};

} // namespace

class DialogsOnTop : public WmFixture
{
};

TEST_F(DialogsOnTop, EveryPathOpensInFrontAndGoesOn)
{
    for (const DialogPath &p : kPaths)
        EXPECT_EQ(act(p.user), "") << p.name;
}

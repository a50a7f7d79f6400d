// Every question and dialog opens in front of the window that asked for it,
// and answering it lets the program go on.
#include "wm_fixture.h"

#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/logbook/log_book_window.h"
#include "exchange/import/adif_preview_window.h"
#include "platform/text_file.h"
#include "printing/labels/label_queue_window.h"
#include "printing/labels/label_sheet_window.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_preview_window.h"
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
    std::function<void()> prepare = [] {};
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
    {"printing and mailing a card",
     [] {
         choose(Form1->ConfirmarPrintQSL1);
         waitForWindow(QString::fromUtf8("Configuración PrintQSL"));
         waitForWindow("Vista Previa PrintQSL");
         click([] { return Form44->Button6; });
         expectDialog(QString::fromUtf8("Recuerda seleccionar el tamaño del papel 10x15"), "Aceptar");
         expectDialog("Imprimir", "Cancelar");
         bringForward(Form45);
         expectOnTop(Form45, "Vista Previa PrintQSL");
         click([] { return Form45->SpeedButton2; });
         expectDialog(QString::fromUtf8("La configuración SMTP está incompleta..."), "Aceptar");
         expectDialog(QString::fromUtf8("Configuración Correo"), "Cerrar");
         // The same window from the main menu while the card windows are open.
         clickMenu(Form1->General1, Form1->Correo1);
         expectDialog(QString::fromUtf8("Configuración Correo"), "Cerrar");
     },
     [] { cardAndQso(false); }},
    {"printing a label sheet",
     [] {
         choose(Form1->EtiquetarTodo1);
         waitForWindow(QString::fromUtf8("Cola de Impresión de Etiquetas"));
         click([] { return Form28->SpeedButton4; });
         waitForWindow("Documento de etiquetas");
         click([] { return Form29->SpeedButton1; });
         if (!waitFor([] { return Form29->SpeedButton2->isEnabled(); }))
             throw UserError("no labels to print");
         click([] { return Form29->SpeedButton2; });
         expectDialog(QString::fromUtf8("Recuerda seleccionar el tamaño del papel A"), "Aceptar");
         expectDialog("Imprimir", "Cancelar");
     },
     [] { cardAndQso(false); }},
    {"an ADIF import with a refused record",
     [] {
         const QString file = qEnvironmentVariable("KJZ_HOME") + "/importar.adi";
         if (!writeLines(file, {"<CALL:6>EA2XYZ <MODE:3>SSB <QSO_DATE:8>20240102 <TIME_ON:4>1000 <BAND:3>20M <EOR>",
                                "<MODE:3>SSB <QSO_DATE:8>20240102 <EOR>"}))
             throw UserError("no file to import");
         choose(Form1->ImportarADIF1);
         expectOnTop(waitForWindow("Importar ADIF al log"), "Importar ADIF al log");
         type(file);
         key("Return");
         // The list of refused records, in front of "Importando".
         expectDialog("KJZ Desktop", "Aceptar");
         if (!waitFor([] { return Form6->isVisible(); }))
             throw UserError("the import preview does not open");
     }},
};

} // namespace

class DialogsOnTop : public WmFixture
{
};

TEST_F(DialogsOnTop, EveryPathOpensInFrontAndGoesOn)
{
    for (const DialogPath &p : kPaths) {
        p.prepare();
        EXPECT_EQ(act(p.user), "") << p.name;
    }
}

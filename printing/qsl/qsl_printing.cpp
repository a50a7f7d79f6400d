/*
 * Prints the QSL preview's fields onto a pre-printed card: a paper reminder is shown first, the
 * background picture is hidden, and the preview window goes to the printer only if the printer
 * setup dialog returns true.
 */
#include "printing/qsl/qsl_designer_window.h"

#include "platform/dialogs.h"
#include "printing/qsl/qsl_layout_file.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QLabel>
#include <QPrinter>

void TForm44::Button6Click()
{
    Dialogs::showMessage(QString::fromUtf8("Recuerda seleccionar el tamaño del papel 10x15 (para ambos tamaños) y "
                                           "orientación horizontal en tu impresora..."));
    // Only the card's fields go on the pre-printed card.
    Form45->Image1->hide();
    escribeDiseno(kLayoutButtonLines, 28, 28);
    QPrinter printer(QPrinter::HighResolution);
    PrinterSetupDialog1Show();
    // When the setup dialog returns false, nothing is printed.
    if (Dialogs::printerSetup(&printer))
        Form45->printTo(&printer);
}

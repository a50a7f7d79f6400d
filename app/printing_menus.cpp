#include "app/main_window.h"

#include "core/grid/log_book.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "printing/listing/listing_command.h"
#include "printing/qsl/mail_settings_window.h"
#include "printing/qsl/qsl_designer_window.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QAction>

void TForm1::ConfirmarPrintQSL1Click()
{
    if (Form44->isVisible()) {
        // Already open: the card follows the QSO now selected.
        Form45->FormShow();
        Form45->show();
        Form44->raise();
        Form45->raise();
        return;
    }
    Form44->show();
    Form44->raise();
}

void TForm1::Correo1Click()
{
    Dialogs::showModal(Form55);
}

void TForm1::connectQslMenus()
{
    onEvent(ConfirmarPrintQSL1, &QAction::triggered, this, [this] { ConfirmarPrintQSL1Click(); });
    onEvent(ConfirmarImprimirQSL1, &QAction::triggered, this, [this] { ConfirmarPrintQSL1Click(); });
    onEvent(Correo1, &QAction::triggered, this, [this] { Correo1Click(); });
}

void TForm1::ImprimirLog1Click()
{
    imprimeLog(libro->cells(), this);
}

void TForm1::connectListingMenu()
{
    onEvent(ImprimirLog1, &QAction::triggered, this, [this] { ImprimirLog1Click(); });
}

#include "app/main_window.h"

#include "exchange/export/export_window.h"
#include "exchange/import/adif_importing_window.h"
#include "exchange/import/adif_preview_window.h"
#include "exchange/import/cabrillo_importing_window.h"
#include "exchange/import/cabrillo_preview_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"

#include <QAction>

void TForm1::connectLogExchangeMenu()
{
    onEvent(ImportarADIF1, &QAction::triggered, this, [this] { ImportarADIF1Click(); });
    onEvent(ImportarCabrillo1, &QAction::triggered, this, [this] { ImportarCabrillo1Click(); });
    onEvent(ExportarLog1, &QAction::triggered, this, [this] { ExportarLog1Click(); });
}

void TForm1::ImportarADIF1Click()
{
    // Other loggers name their files .adif as well.
    const QString ruta =
        Dialogs::openFile("Importar ADIF al log", "Fichero ADIF (*.adi *.adif)|*.adi;*.adif", "adi");
    if (ruta.isEmpty())
        return;
    ficheroimportar = ruta;
    // A preview still open keeps its rows: the importing window brings it forward.
    if (!Form6->isVisible())
        Form6->limpiaimporta();
    Dialogs::showModal(Form38);
}

void TForm1::ImportarCabrillo1Click()
{
    const QString ruta = Dialogs::openFile("Importar cabrillo", "Fichero Cabrillo (*.log)|*.log", "log");
    if (ruta.isEmpty())
        return;
    if (!Form10->isVisible())
        Form10->limpiaimporta();
    ficheroimportar = ruta;
    Dialogs::showModal(Form40);
}

void TForm1::ExportarLog1Click()
{
    Dialogs::showModal(Form9);
}

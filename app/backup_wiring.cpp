#include "app/main_window.h"

#include "exchange/backup/backups.h"
#include "exchange/backup/club_login_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"

#include <QAction>

void TForm1::connectBackups()
{
    copias = new Backups({libro.get(), StatusBar1, Master1, [this] { return conexion_kjz == 1; },
                          [this](const QString &parametros) { reabreLibro(parametros); }},
                         this);
    onEvent(AccesoKJZ1, &QAction::triggered, this, [] { Dialogs::showModal(Form21); });
    onEvent(GuardarCopiaServidor1, &QAction::triggered, this, [this] { N10Click(); });
    onEvent(DescargarCopiaServidor1, &QAction::triggered, this,
            [this] { DescargarcopiadeSeguridaddelServidordelKJZ1Click(); });
    onEvent(CrearCopiaSeguridad1, &QAction::triggered, this, [this] { CrearCopiadeSeguridaddetodo1Click(); });
    onEvent(RecuperarCopiaSeguridad1, &QAction::triggered, this, [this] { RecuperarCopiadeSeguridad1Click(); });
}

void TForm1::reabreLibro(const QString &parametros)
{
    abreLibro(parametros);
    // What the slaves downloaded is not the master's log book any more.
    if (Master1->isChecked())
        despideEsclavos();
}

void TForm1::N10Click()
{
    copias->uploadToClub();
}

void TForm1::DescargarcopiadeSeguridaddelServidordelKJZ1Click()
{
    copias->downloadFromClub();
}

void TForm1::CrearCopiadeSeguridaddetodo1Click()
{
    copias->createArchive();
}

void TForm1::RecuperarCopiadeSeguridad1Click()
{
    copias->restoreArchive();
}

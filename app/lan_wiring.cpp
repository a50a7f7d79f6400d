#include "app/main_window.h"

#include "exchange/lan/lan_sharing.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void TForm1::connectLan()
{
    lan = new LanSharing({Master1, Esclavo1, Desactivado1, Sincronizar1->menuAction(), ReEnumerarlog1, StringGrid1,
                          StatusBar1, MensajeBarraTareas, [this](bool habilitar) { habilitaMenusEsclavo(habilitar); },
                          [this](const QString &log) { AbreLog(log); }},
                         this);
    ServerSocket1 = lan->server();
    ClientSocket1 = lan->client();
    IdFTPServer2 = lan->files();
    onEvent(Master1, &QAction::triggered, this, [this] { Master1Click(); });
    onEvent(Esclavo1, &QAction::triggered, this, [this] { Esclavo1Click(); });
    onEvent(Desactivado1, &QAction::triggered, this, [this] { Desactivado1Click(); });
    onEvent(this, &TForm1::closingConfirmed, this, [this] { lan->stop(); });
}

void TForm1::Master1Click()
{
    lan->masterClicked();
}

void TForm1::Esclavo1Click()
{
    lan->slaveClicked();
}

void TForm1::Desactivado1Click()
{
    lan->offClicked();
}

void TForm1::permiteEsclavo(const QHostAddress &direccion)
{
    lan->admitSlave(direccion);
}

void TForm1::despideEsclavos()
{
    lan->dismissSlaves();
}

void TForm1::habilitaMenusEsclavo(bool habilitar)
{
    static const QStringList captions{"Importar &ADIF", "I&mportar Cabrillo", "Confirmar/PrintQSL",
                                      "Copias de Seguridad en la Nube", "Copia de Seguridad en Disco",
                                      "&Etiquetas", "Re-Enumerar log"};
    for (QAction *a : menuBar()->findChildren<QAction *>())
        if (captions.contains(a->text()))
            a->setEnabled(habilitar);
}

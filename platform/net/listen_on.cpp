#include "platform/net/listen_on.h"

#include <QTcpServer>

QTcpServer *listenOn(QObject *parent, const QHostAddress &address, quint16 port, QString *error)
{
    auto *server = new QTcpServer(parent);
    if (server->listen(address, port))
        return server;
    if (error)
        *error = server->errorString();
    delete server;
    return nullptr;
}

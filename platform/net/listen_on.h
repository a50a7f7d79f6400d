#pragma once
#include <QHostAddress>
#include <QString>

class QObject;
class QTcpServer;

// A server owned by `parent` listening on `address`:`port`; none, with the reason in `error`, when it cannot listen.
QTcpServer *listenOn(QObject *parent, const QHostAddress &address, quint16 port, QString *error);

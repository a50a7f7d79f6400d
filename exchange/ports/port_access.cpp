#include "exchange/ports/port_access.h"

#include <QRegularExpression>

namespace {
QHostAddress plain(const QHostAddress &a)
{
    bool mapped = false;
    const quint32 v4 = a.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : a;
}
} // namespace

PortAccess readPortAccess(const QString &listenSetting, const QString &allowedSetting)
{
    PortAccess access;
    const QString listen = listenSetting.trimmed();
    if (listen.isEmpty()) {
        access.listen = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    } else {
        QHostAddress a;
        if (a.setAddress(listen))
            access.listen = {a};
        else
            access.error = QString::fromUtf8("dirección de escucha no válida: ") + listen;
    }
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    for (const QString &part : allowedSetting.split(separators, Qt::SkipEmptyParts)) {
        QHostAddress a;
        if (a.setAddress(part))
            access.allowed << plain(a);
        else if (access.error.isEmpty())
            access.error = QString::fromUtf8("remitente no válido: ") + part;
    }
    return access;
}

bool senderAllowed(const PortAccess &access, const QHostAddress &peer)
{
    const QHostAddress p = plain(peer);
    return p.isLoopback() || access.allowed.contains(p);
}

quint16 portFromEnvironment(const char *name, quint16 port)
{
    bool ok = false;
    const int moved = qEnvironmentVariableIntValue(name, &ok);
    return ok && moved > 0 && moved < 65536 ? quint16(moved) : port;
}

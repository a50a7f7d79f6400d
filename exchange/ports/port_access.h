#pragma once
#include <QHostAddress>
#include <QList>
#include <QString>

// Who the program ports listen for. Without a listen address they listen on
// loopback only; senders other than loopback must be named in the allowed list.
struct PortAccess
{
    QList<QHostAddress> listen;
    QList<QHostAddress> allowed;
    QString error; // a setting that does not hold addresses
};

// From the settings' texts: one listen address (empty = 127.0.0.1 and ::1)
// and allowed senders separated by blanks, commas or semicolons.
PortAccess readPortAccess(const QString &listenSetting, const QString &allowedSetting);
bool senderAllowed(const PortAccess &access, const QHostAddress &peer);

// A port number the tests may move through the environment variable `name`.
quint16 portFromEnvironment(const char *name, quint16 port);

// The settings' keys and the default output host.
inline constexpr const char *kListenAddressKey = "APIDireccion";
inline constexpr const char *kAllowedSendersKey = "APIRemitentes";
inline constexpr const char *kUdpOutputHostKey = "UDPDestino";
inline constexpr const char *kUdpOutputHostDefault = "127.0.0.1";

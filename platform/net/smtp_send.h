#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// How a connection to the mail server is protected.
enum class SmtpSecurity
{
    ImplicitTls,      // TLS from the first byte
    StartTls,         // starts plain, must be upgraded before anything else is said
    StartTlsIfOffered // upgraded when the server offers it, otherwise plain (the user allowed it)
};

// 465 and 25: implicit TLS; 587: STARTTLS; any other port: STARTTLS, or plain
// when the server does not offer it and the user allowed unencrypted mail.
SmtpSecurity smtpSecurityForPort(int port, bool allowUnencrypted);

// One message to an SMTP server over libcurl. The password goes only to
// libcurl's password option; certificates and host names are checked against
// the system's trust (plus, for tests only, the file KJZ_CA_FILE names); TLS
// 1.2 or later; every send sets up its own connection.
struct SmtpMessage
{
    QString host;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString user;
    QString password;
    QString from;          // envelope sender
    QStringList recipients; // envelope recipients, blind copies included
    QByteArray message;    // the whole message, CR LF lines
    int connectTimeoutMs = 30000;
    int stallSeconds = 30; // the send ends when the server says nothing for this long
    QString noStartTlsAdvice; // what the user can do when the server offers no STARTTLS
};

// Returns at once; done runs later on the user-interface thread (unless
// context is gone), with the error text when the send failed: a Spanish
// reason where there is one (see transfer_error.h), then the library's text. A send still
// running when the program ends is stopped.
void smtpSend(const SmtpMessage &message, QObject *context, std::function<void(bool ok, const QString &error)> done);
// Stops every send running (each ends within a second); for shut-down.
void stopSmtpSends();

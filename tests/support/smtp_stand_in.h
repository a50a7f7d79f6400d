#pragma once
#include "https_stand_in.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>

class SmtpServer;

// A small SMTP server on 127.0.0.1 for one test, on its own thread: it takes
// AUTH PLAIN for one account and keeps every message it accepts.
class SmtpStandIn
{
public:
    enum class Mode
    {
        ImplicitTls, // TLS from the first byte (ports 465 and 25)
        StartTls,    // plain, offers STARTTLS
        NoStartTls,  // plain, offers no STARTTLS
        Silent       // accepts the connection and never answers
    };
    struct Mail
    {
        QString from;
        QStringList recipients;
        QByteArray data; // as sent, dot-stuffing undone
    };
    struct Login
    {
        QString user, password;
        bool encrypted = false;
    };

    explicit SmtpStandIn(Mode mode, HttpsStandIn::Certificate certificate = HttpsStandIn::Certificate::Trusted,
                         const QString &user = "yo@ejemplo.es", const QString &password = "secreto");
    ~SmtpStandIn();

    quint16 port() const { return m_port; }
    QList<Mail> mails() const;
    QList<Login> logins() const;
    // Connections the server accepted.
    int connections() const;
    // The end of each message is acknowledged this much later.
    void setDataReplyDelay(int ms) { m_dataReplyDelayMs = ms; }

private:
    friend class SmtpServer;
    QThread m_thread;
    SmtpServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<Mail> m_mails;
    QList<Login> m_logins;
    int m_connections = 0;
    std::atomic_int m_dataReplyDelayMs{0};
};

#pragma once
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <functional>

class QTcpServer;
class FtpSession;

// A small read-only FTP server: one account, passive transfers only, files
// and listings given by the owner. Writing commands are refused.
class FtpServer : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QString name;
        qint64 size = 0;
        QDateTime modified;
    };
    struct Setup
    {
        QString user;
        QString password;
        int maxConnections = 10;
        int idleTimeoutMs = 5 * 60 * 1000;
        // A failed login is answered after this times the failures so far; the
        // connection is closed at the last one allowed.
        int failedLoginDelayMs = 1000;
        int maxFailedLogins = 3;
        // The entries of any listing.
        std::function<QList<Entry>()> list;
        // The local file for a requested name; empty when it is not served.
        std::function<QString(const QString &name)> resolve;
        // An address that logged in with the account.
        std::function<void(const QHostAddress &)> loggedIn;
    };

    explicit FtpServer(QObject *parent = nullptr);
    ~FtpServer() override;

    bool start(const Setup &setup, const QHostAddress &address, quint16 port, QString *error);
    void stop();
    bool isRunning() const;

private:
    friend class FtpSession;
    void accept();

    Setup m_setup;
    QTcpServer *m_server = nullptr;
    QSet<FtpSession *> m_sessions;
};

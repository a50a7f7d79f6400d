#pragma once
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <functional>

class QTcpServer;
class FtpSession;

// A small read-only FTP server: one account, passive transfers only, files
// and listings given by the owner. Writing commands are refused.
// When all places are taken, a newcomer takes the place of a connection not
// logged in (its own address's first, the oldest first), else of the logged-in
// one idle the longest; one address holds at most half the places before login.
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
        // A connection not logged in by then is closed; commands before login do not extend it.
        int loginTimeoutMs = 30 * 1000;
        // A failed login is answered after this times the failures so far from
        // its address, on any connection, and no password from that address is
        // checked before then. A connection is closed at its last failure allowed.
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
    // The session that gives way to a newcomer from peer; none when it need not or none can.
    FtpSession *givingWay(const QHostAddress &peer) const;
    // Milliseconds before a password from peer may be checked.
    qint64 loginHeld(const QHostAddress &peer) const;
    // Counts a failed login of peer; the milliseconds its answer waits.
    qint64 loginFailed(const QHostAddress &peer);
    void loginSucceeded(const QHostAddress &peer);
    quint64 tick() { return ++m_ticks; }

    // Addresses remembered for their failed logins; past this the one free the soonest is forgotten.
    static constexpr int kMaxGuessers = 1024;
    struct Failures
    {
        qint64 count = 0;
        QDeadlineTimer held;
    };

    Setup m_setup;
    QTcpServer *m_server = nullptr;
    QSet<FtpSession *> m_sessions;
    QHash<QHostAddress, Failures> m_failures;
    quint64 m_ticks = 0;
};

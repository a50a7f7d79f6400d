#pragma once
#include "platform/ftp_server/ftp_server.h"

#include <QByteArray>
#include <QObject>

class QTcpServer;
class QTcpSocket;
class QTimer;

// An address with an IPv4-mapped IPv6 address given as plain IPv4.
QHostAddress plainAddress(const QHostAddress &a);

// One control connection of FtpServer.
class FtpSession : public QObject
{
    Q_OBJECT
public:
    FtpSession(FtpServer *server, QTcpSocket *control, const QHostAddress &peer);
    ~FtpSession() override;

    static constexpr qsizetype kMaxLine = 4096;

    const QHostAddress &peer() const { return m_peer; }
    bool loggedIn() const { return m_loggedIn; }
    bool transferring() const { return m_pending || m_sending > 0; }
    // On the server's ticks: when it last gave a command or ended a transfer
    // logged in; before login, when it connected (commands before login do not count).
    quint64 lastActive() const { return m_lastActive; }
    // Closes the connection to make room for a newcomer.
    void giveWay();

private:
    void read();
    // True when a password may not be checked yet; reading goes on once it may.
    bool holdPassword();
    void waitForLogin();
    void command(const QByteArray &verb, const QString &argument);
    void reply(const QByteArray &line);
    void failedLogin();
    void openPassive(bool extended);
    // Runs the transfer once the data connection is up.
    void transfer(const QByteArray &bytes);
    void startPending();
    // Stops and frees the passive listener once its handlers have returned.
    void retirePassive();
    void closeData();
    void end();

    FtpServer *m_server;
    QTcpSocket *m_control;
    QHostAddress m_peer;
    QTimer *m_idle;
    QTimer *m_login;
    quint64 m_lastActive = 0;
    QByteArray m_buffer;
    QString m_user;
    bool m_loggedIn = false;
    int m_failedLogins = 0;
    // While a failed login waits for its answer, later commands wait in the buffer.
    bool m_answerDelayed = false;
    QTcpServer *m_passive = nullptr;
    QTcpSocket *m_data = nullptr;
    bool m_pending = false;
    QByteArray m_pendingBytes;
    int m_sending = 0; // transfers whose data connection is still open
};

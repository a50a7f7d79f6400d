#pragma once
#include "platform/ftp_server/ftp_server.h"

#include <QByteArray>
#include <QObject>

class QTcpServer;
class QTcpSocket;
class QTimer;

// One control connection of FtpServer.
class FtpSession : public QObject
{
    Q_OBJECT
public:
    FtpSession(FtpServer *server, QTcpSocket *control);
    ~FtpSession() override;

    static constexpr qsizetype kMaxLine = 4096;

private:
    void read();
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
    QTimer *m_idle;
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
};

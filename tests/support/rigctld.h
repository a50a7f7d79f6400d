#pragma once
#include <QString>
#include <QStringList>

// Hamlib's rigctld serving its dummy rig (which keys only with the PTT type
// RIG) on a free loopback port, stopped by its process id when destroyed.
class Rigctld
{
public:
    Rigctld();
    ~Rigctld();
    Rigctld(const Rigctld &) = delete;
    Rigctld &operator=(const Rigctld &) = delete;

    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }
    // host:port as the settings' RigPort takes it.
    QString address() const;
    void pause();  // SIGSTOP: the port still accepts, nothing answers
    void resume(); // SIGCONT
    void kill();   // SIGKILL, and the process reaped
    // A new rigctld on the port of the one killed; false when it did not come up.
    bool restart();

private:
    bool spawn(int port);

    long m_pid = 0;
    int m_port = 0;
};

// A second client of rigctld on its own connection, as another program would be.
// Usable from any one thread.
class RigctlClient
{
public:
    explicit RigctlClient(int port);
    ~RigctlClient();
    RigctlClient(const RigctlClient &) = delete;
    RigctlClient &operator=(const RigctlClient &) = delete;

    bool connected() const { return m_fd >= 0; }
    // Sends one command ("F 14074000", "m", "t") and answers its reply lines
    // ("RPRT 0" for a set); empty when the connection failed.
    QStringList command(const QString &line, int replyLines = 1);

private:
    int m_fd = -1;
    QByteArray m_pending;
};

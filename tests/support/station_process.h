#pragma once
#include <QProcess>
#include <QString>

// One station of a LAN-sharing test in its own process: the program's windows
// in the program folder `home`, with the LAN ports moved to the given ones,
// driven through the commands of tests/support/lan_station. Stopped when destroyed.
class StationProcess
{
public:
    StationProcess(const QString &home, quint16 lanPort, quint16 ftpPort);
    ~StationProcess();

    // Starts the process and waits until its windows are up.
    bool start(QString *error = nullptr);
    // One command and its reply line ("ok ..." or "fail ..."); empty when none came in time.
    QString ask(const QString &command, int timeoutMs = 30000);
    // A command whose reply is read later with reply(), so several stations work at once.
    void send(const QString &command);
    QString reply(int timeoutMs = 30000);
    // The program's closing, as the operator closes it.
    void quit();
    // Ended at once, as a machine switched off.
    void kill();
    QString home() const { return m_home; }

private:
    QString m_home;
    QProcess m_process;
};


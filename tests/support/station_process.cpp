#include "station_process.h"

#include <QDeadlineTimer>

StationProcess::StationProcess(const QString &home, quint16 lanPort, quint16 ftpPort) : m_home(home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KJZ_HOME", home);
    env.insert("KJZ_PORT_LAN", QString::number(lanPort));
    env.insert("KJZ_PORT_LAN_FTP", QString::number(ftpPort));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    m_process.setProcessEnvironment(env);
    m_process.setProgram(QStringLiteral(KJZ_LAN_STATION));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

StationProcess::~StationProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    quit();
    if (!m_process.waitForFinished(10000))
        kill();
}

bool StationProcess::start(QString *error)
{
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    const QString ready = reply(30000);
    if (ready != u"ready" && error)
        *error = "no ready line: " + ready;
    return ready == u"ready";
}

QString StationProcess::ask(const QString &command, int timeoutMs)
{
    send(command);
    return reply(timeoutMs);
}

void StationProcess::send(const QString &command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(1000);
}

QString StationProcess::reply(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return QString();
        m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void StationProcess::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    send("quit");
    m_process.closeWriteChannel();
    m_process.waitForFinished(10000);
}

void StationProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

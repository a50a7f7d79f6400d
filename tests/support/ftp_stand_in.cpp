#include "ftp_stand_in.h"

#include <QDir>

FtpStandIn::FtpStandIn(const Options &options)
{
    QDir(m_root.path()).mkpath("web/logs");
    QStringList args{QStringLiteral(KJZ_SOURCE_DIR) + "/tests/support/ftp_stand_in.py", "--root", m_root.path(),
                     "--user", user(), "--password", password()};
    if (!options.tlsCertificate.isEmpty())
        args << "--tls-cert" << options.tlsCertificate << "--tls-key" << options.tlsKey;
    if (!options.cutDownloadsOf.isEmpty())
        args << "--cut" << options.cutDownloadsOf;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's interpreter, which has the package; another python3 on PATH may not.
    m_process.start("/usr/bin/python3", args);
    if (!m_process.waitForStarted(10000))
        return;
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(15000))
        line += m_process.readAllStandardOutput();
    m_port = quint16(line.trimmed().toUInt());
}

FtpStandIn::~FtpStandIn()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QString FtpStandIn::address() const
{
    return "127.0.0.1:" + QString::number(m_port);
}

QString FtpStandIn::path(const QString &relative) const
{
    return m_root.path() + '/' + relative;
}

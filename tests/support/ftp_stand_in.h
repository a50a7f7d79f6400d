#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The club's backup server for tests: pyftpdlib run by Debian's own Python on
// 127.0.0.1 with one account and a fresh folder tree holding "/web/logs";
// stopped when the object ends.
class FtpStandIn
{
public:
    struct Options
    {
        QString cutDownloadsOf; // downloads of files with this name are aborted
        // With both, AUTH TLS is required, with this certificate and key (PEM files).
        QString tlsCertificate;
        QString tlsKey;
    };
    explicit FtpStandIn(const Options &options);
    FtpStandIn() : FtpStandIn(Options{}) {}
    ~FtpStandIn();

    bool running() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>", as the setting FtpKJZ takes it.
    QString address() const;
    static QString user() { return QStringLiteral("socio"); }
    static QString password() { return QStringLiteral("clave&+%=x"); }
    // A path inside the server's tree ("web/logs/EA1ABC/x.grd").
    QString path(const QString &relative) const;

private:
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
};

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

// Where an FTP session goes: passive, binary, IPv4. With tls the control and
// data connections are protected by explicit TLS (AUTH TLS) and the server's
// certificate is checked as for HTTPS.
struct FtpAccount
{
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    bool tls = false;
    int connectTimeoutMs = 10000;
    int stallSeconds = 30; // a transfer that moves nothing for this long ends
    QByteArray extraCertificates; // see tls_trust.h; read on the user-interface thread
};

// One FTP session, used on one worker thread only. Paths are absolute
// ("/web/logs/x.grd"); each operation logs in on first use and reuses the
// connection. Every failure leaves its reason in error(), never the password.
class FtpClient
{
public:
    FtpClient(FtpAccount account, const std::atomic_bool *cancel = nullptr);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // The names in the folder (NLST), bare.
    bool list(const QString &folder, QStringList &names);
    bool makeFolder(const QString &path);
    bool put(const QString &path, const QByteArray &bytes);
    bool get(const QString &path, QByteArray &bytes, qint64 maxBytes = qint64(1) << 30);
    bool remove(const QString &path);
    QString error() const { return m_error; }

private:
    bool perform(const QString &path, bool folder);
    bool command(const QString &line);

    FtpAccount m_account;
    const std::atomic_bool *m_cancel;
    void *m_curl = nullptr;
    QString m_error;
};

#include "platform/net/ftp_client.h"

#include "platform/net/curl_callbacks.h"
#include "platform/net/tls_trust.h"
#include "platform/net/transfer_error.h"

#include <QUrl>
#include <curl/curl.h>

namespace {

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Every segment encoded; the leading "%2F" makes the path start at the
// server's root, not at the login folder.
QByteArray urlPath(const QString &path)
{
    QByteArray out = "/%2F";
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i)
            out += '/';
        out += QUrl::toPercentEncoding(parts[i]);
    }
    return out;
}

} // namespace

FtpClient::FtpClient(FtpAccount account, const std::atomic_bool *cancel)
    : m_account(std::move(account)), m_cancel(cancel)
{
    initCurlOnce();
    m_curl = curl_easy_init();
}

FtpClient::~FtpClient()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

// The options every operation starts from; the connection stays open across resets.
bool FtpClient::perform(const QString &path, bool folder)
{
    auto *curl = static_cast<CURL *>(m_curl);
    if (!curl) {
        m_error = QStringLiteral("libcurl");
        return false;
    }
    if (m_account.host.isEmpty()) {
        m_error = QString::fromUtf8("no hay servidor configurado");
        return false;
    }
    const QByteArray url = "ftp://" + QUrl::toAce(m_account.host) + ":" + QByteArray::number(m_account.port)
                           + (path == u"/" ? QByteArray("/%2F") : urlPath(path)) + (folder ? "/" : "");
    const QByteArray user = m_account.user.toUtf8(), password = m_account.password.toUtf8();
    char message[CURL_ERROR_SIZE] = {};
    setFtpTransfer(curl, url, user, password, long(m_account.connectTimeoutMs), long(m_account.stallSeconds),
                   m_cancel, message);
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    if (m_account.tls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        trustExtraCertificates(curl, &m_account.extraCertificates);
    }
    const CURLcode code = curl_easy_perform(curl);
    // The error buffer lives on this stack frame only.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code == CURLE_OK)
        return true;
    m_error = transferError(code, QString::fromUtf8(message));
    if (!m_account.password.isEmpty())
        m_error.replace(m_account.password, QStringLiteral("****"));
    return false;
}

bool FtpClient::list(const QString &folder, QStringList &names)
{
    QByteArray body;
    BoundedBody sink{&body, qint64(16) << 20};
    auto *curl = static_cast<CURL *>(m_curl);
    if (curl) {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBounded);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    }
    names.clear();
    if (!perform(folder, true))
        return false;
    for (const QByteArray &line : body.split('\n')) {
        const QString name = QString::fromUtf8(line).remove(u'\r');
        if (!name.isEmpty())
            names << name;
    }
    return true;
}

bool FtpClient::command(const QString &line)
{
    const QByteArray text = line.toUtf8();
    if (text.contains('\r') || text.contains('\n')) {
        m_error = QString::fromUtf8("nombre no válido");
        return false;
    }
    auto *curl = static_cast<CURL *>(m_curl);
    curl_slist *commands = curl_slist_append(nullptr, text.constData());
    if (curl) {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    }
    const bool ok = perform(QStringLiteral("/"), true);
    if (curl)
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    return ok;
}

bool FtpClient::makeFolder(const QString &path)
{
    return command("MKD " + path);
}

bool FtpClient::remove(const QString &path)
{
    return command("DELE " + path);
}

bool FtpClient::put(const QString &path, const QByteArray &bytes)
{
    UploadSource source{&bytes};
    auto *curl = static_cast<CURL *>(m_curl);
    if (curl) {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, supplyUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &source);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    }
    return perform(path, false);
}

bool FtpClient::get(const QString &path, QByteArray &bytes, qint64 maxBytes)
{
    bytes.clear();
    BoundedBody sink{&bytes, maxBytes};
    auto *curl = static_cast<CURL *>(m_curl);
    if (curl) {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBounded);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    }
    if (perform(path, false))
        return true;
    bytes.clear();
    return false;
}

#include "platform/net/smtp_send.h"

#include "platform/net/tls_trust.h"
#include "platform/net/curl_callbacks.h"
#include "platform/net/transfer_error.h"
#include "platform/worker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <atomic>
#include <curl/curl.h>
#include <mutex>

namespace {

// Raised to stop every send that started before.
std::atomic_int g_stopGeneration{0};

int progress(void *generation, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return *static_cast<const int *>(generation) != g_stopGeneration.load() ? 1 : 0;
}

QByteArray angle(const QString &address)
{
    return "<" + address.toUtf8() + ">";
}

bool perform(const SmtpMessage &m, const QByteArray &extraCertificates, int generation, QString *error)
{
    // The host goes into a URL: a name or an address, nothing that could change the URL.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!hostName.match(m.host).hasMatch()) {
        *error = QString::fromUtf8("servidor SMTP no válido");
        return false;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        *error = QStringLiteral("libcurl");
        return false;
    }
    const bool implicit = m.security == SmtpSecurity::ImplicitTls;
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(implicit ? "smtps" : "smtp", m.host).arg(m.port).toUtf8();
    const QByteArray user = m.user.toUtf8(), password = m.password.toUtf8(), from = angle(m.from);
    curl_slist *rcpt = nullptr;
    for (const QString &r : m.recipients)
        rcpt = curl_slist_append(rcpt, angle(r).constData());
    UploadSource upload{&m.message};
    char errorText[CURL_ERROR_SIZE] = {0};
    int gen = generation;

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, implicit ? "smtps" : "smtp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(m.security == SmtpSecurity::StartTlsIfOffered ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    trustExtraCertificates(curl, &extraCertificates);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, supplyUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(m.message.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &gen);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        *error = transferError(code, QString::fromUtf8(errorText));
        if (code == CURLE_USE_SSL_FAILED && !m.noStartTlsAdvice.isEmpty())
            error->insert(transferReason(code).size(), "; " + m.noStartTlsAdvice);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(rcpt);
    return code == CURLE_OK;
}

class SmtpJob final : public Worker
{
public:
    SmtpJob(SmtpMessage message, QObject *context, std::function<void(bool, const QString &)> done)
        : m_message(std::move(message)), m_context(context ? context : qApp), m_done(std::move(done)),
          m_extraCertificates(extraCertificates()), m_generation(g_stopGeneration.load())
    {
    }

private:
    void Execute() override
    {
        QString error;
        const bool ok = perform(m_message, m_extraCertificates, m_generation, &error);
        QMetaObject::invokeMethod(
            qApp,
            [context = m_context, done = m_done, ok, error] {
                if (context)
                    done(ok, error);
            },
            Qt::QueuedConnection);
    }

    SmtpMessage m_message;
    QPointer<QObject> m_context;
    std::function<void(bool, const QString &)> m_done;
    QByteArray m_extraCertificates;
    int m_generation;
};

} // namespace

SmtpSecurity smtpSecurityForPort(int port, bool allowUnencrypted)
{
    if (port == 465 || port == 25)
        return SmtpSecurity::ImplicitTls;
    if (port == 587 || !allowUnencrypted)
        return SmtpSecurity::StartTls;
    return SmtpSecurity::StartTlsIfOffered;
}

void smtpSend(const SmtpMessage &message, QObject *context, std::function<void(bool, const QString &)> done)
{
    initCurlOnce();
    static std::once_flag once;
    std::call_once(once, [] { QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { stopSmtpSends(); }); });
    (new SmtpJob(message, context, std::move(done)))->Start();
}

void stopSmtpSends()
{
    ++g_stopGeneration;
}

#include "platform/net/http_get.h"

#include "platform/net/curl_callbacks.h"
#include "platform/net/tls_trust.h"
#include "platform/worker.h"

#include <QCoreApplication>
#include <QPointer>
#include <curl/curl.h>
#include <mutex>

namespace {

// A reply larger than this is no reply these routines expect.
constexpr qint64 kMaxBody = 16 * 1024 * 1024;

// Connections, TLS sessions and names kept between requests: a run of lookups
// to one service then costs one TLS handshake instead of one each.
class ConnectionShare
{
public:
    ConnectionShare() : m_share(curl_share_init())
    {
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, unlock);
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }

    CURLSH *handle() const { return m_share; }

private:
    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self)
    {
        static_cast<ConnectionShare *>(self)->m_locks[data].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *self)
    {
        static_cast<ConnectionShare *>(self)->m_locks[data].unlock();
    }

    CURLSH *m_share;
    std::mutex m_locks[CURL_LOCK_DATA_LAST];
};

// Lives as long as the process: workers may still be finishing at exit.
CURLSH *connectionShare()
{
    static auto *share = new ConnectionShare;
    return share->handle();
}

HttpReply perform(const HttpGet &request, const QByteArray &extraCertificates)
{
    HttpReply reply;
    if (!request.url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return reply;
    CURL *curl = curl_easy_init();
    if (!curl)
        return reply;
    const QByteArray url = request.url.toUtf8();
    curl_slist *headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    BoundedBody sink{&reply.body, kMaxBody};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBounded);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    trustExtraCertificates(curl, &extraCertificates);
    curl_easy_setopt(curl, CURLOPT_SHARE, connectionShare());
    reply.ok = curl_easy_perform(curl) == CURLE_OK;
    if (!reply.ok)
        reply.body.clear();
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return reply;
}

class HttpGetJob final : public Worker
{
public:
    HttpGetJob(HttpGet request, QObject *context, std::function<void(const HttpReply &)> done)
        : m_request(std::move(request)), m_context(context ? context : qApp), m_done(std::move(done))
    {
        // Read on the user-interface thread, with the request's other inputs.
        m_extraCertificates = extraCertificates();
    }

private:
    void Execute() override
    {
        const HttpReply reply = perform(m_request, m_extraCertificates);
        // Delivered through the application object, which outlives every
        // context; a context gone meanwhile gets nothing.
        QMetaObject::invokeMethod(
            qApp,
            [context = m_context, done = m_done, reply] {
                if (context)
                    done(reply);
            },
            Qt::QueuedConnection);
    }

    HttpGet m_request;
    QPointer<QObject> m_context;
    std::function<void(const HttpReply &)> m_done;
    QByteArray m_extraCertificates;
};

} // namespace

void httpGet(const HttpGet &request, QObject *context, std::function<void(const HttpReply &)> done)
{
    initCurlOnce();
    (new HttpGetJob(request, context, std::move(done)))->Start();
}

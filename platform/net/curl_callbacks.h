#pragma once
#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

// What the libcurl transfers of this folder share.

// libcurl set up once for the whole program, whichever transfer comes first.
inline void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a libcurl transfer writes its body; a body larger than `max` ends the
// transfer with a write error instead of filling the memory.
struct BoundedBody
{
    QByteArray *body;
    qint64 max;
};

// libcurl's write callback for a BoundedBody.
inline size_t appendBounded(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<BoundedBody *>(user);
    const qint64 n = qint64(size * count);
    if (sink->body->size() + n > sink->max)
        return 0;
    sink->body->append(data, n);
    return size_t(n);
}

// What a libcurl upload reads from: the bytes and how many were sent so far.
struct UploadSource
{
    const QByteArray *bytes;
    qint64 sent = 0;
};

// libcurl's read callback for an UploadSource.
inline size_t supplyUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *source = static_cast<UploadSource *>(user);
    const qint64 n = qMin(qint64(size * count), qint64(source->bytes->size()) - source->sent);
    memcpy(buffer, source->bytes->constData() + source->sent, size_t(n));
    source->sent += n;
    return size_t(n);
}

// libcurl's progress callback: a set flag (none: never) stops the transfer.
inline int stopWhenCancelled(void *cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *flag = static_cast<const std::atomic_bool *>(cancel);
    return flag && flag->load() ? 1 : 0;
}

// What every FTP transfer starts from: binary and passive, logged in as `user`, given up when
// connecting takes `connectTimeoutMs` or nothing moves for `stallSeconds`, stopped by `cancel`,
// libcurl's own words in `message`. libcurl keeps copies of the texts.
inline void setFtpTransfer(CURL *curl, const QByteArray &url, const QByteArray &user, const QByteArray &password,
                           long connectTimeoutMs, long stallSeconds, const std::atomic_bool *cancel, char *message)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr); // passive
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

// One HTTPS GET over libcurl on a worker of its own, with its own handle.
// Certificates and host names are checked against the system's trust (plus,
// for tests only, the certificate file named by KJZ_CA_FILE); anything but
// https:// is refused; the system's proxy settings apply; nothing is cached.
struct HttpGet
{
    QString url;
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
};

struct HttpReply
{
    bool ok = false;   // a 2xx reply arrived whole
    QByteArray body;
};

// Returns at once; done runs later on the user-interface thread, unless
// context is gone by then.
void httpGet(const HttpGet &request, QObject *context, std::function<void(const HttpReply &)> done);

// The user agent every request sends.
inline constexpr const char *kUserAgent = "KJZClient/1.0";

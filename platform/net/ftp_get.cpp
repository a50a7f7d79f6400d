#include "platform/net/ftp_get.h"

#include "platform/net/curl_callbacks.h"
#include "platform/net/transfer_error.h"

#include <QUrl>
#include <curl/curl.h>

bool ftpGet(const FtpGet &request, QByteArray &body, QString *error)
{
    body.clear();
    CURL *curl = curl_easy_init();
    if (!curl) {
        if (error)
            *error = "libcurl";
        return false;
    }
    // An IPv6 address goes in brackets; a name in its ASCII form.
    const QByteArray host = request.host.contains(u':') ? "[" + request.host.toLatin1() + "]" : QUrl::toAce(request.host);
    const QByteArray url = "ftp://" + host + ":" + QByteArray::number(request.port) + "/"
                           + QUrl::toPercentEncoding(request.fileName);
    const QByteArray user = request.user.toUtf8(), password = request.password.toUtf8();
    BoundedBody sink{&body, request.maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    setFtpTransfer(curl, url, user, password, long(request.connectTimeoutMs), long(request.lowSpeedSeconds),
                   request.cancel, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBounded);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK)
        return true;
    if (error)
        *error = transferError(code, QString::fromUtf8(message));
    body.clear();
    return false;
}

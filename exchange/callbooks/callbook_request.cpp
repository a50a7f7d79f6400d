#include "exchange/callbooks/callbook_request.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "platform/ini_file.h"
#include "platform/net/http_get.h"
#include "platform/net/network_routines.h"
#include "platform/paths.h"

#include <QPointer>
#include <QUrl>

namespace {

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString baseUrl(Callbook service)
{
    const char *key = service == Callbook::Qrz ? kUrlQrzKey : kUrlHamQthKey;
    const QString value = IniFile(programPath("config.ini")).value(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? QString::fromLatin1(service == Callbook::Qrz ? kUrlQrzDefault : kUrlHamQthDefault)
                           : value;
}

// The lookups' time-outs: 1100 ms to connect, then 1000 ms to read.
void request(const QString &url, QObject *context, std::function<void(const QByteArray &)> done)
{
    httpGet({url, 1100, 1100 + 1000}, context,
            [done](const HttpReply &reply) { done(reply.ok ? reply.body : QByteArray()); });
}

} // namespace

QString callbookLookupUrl(Callbook service, const QString &key, const QString &call)
{
    if (service == Callbook::Qrz)
        return baseUrl(service) + "/xml/current/?s=" + encoded(key) + "&callsign=" + encoded(call);
    return baseUrl(service) + "/xml.php?id=" + encoded(key) + "&callsign=" + encoded(call) + "&prg=KJZDESKTOP";
}

void lookUpCall(Callbook service, const QString &call, CallbookSessions *sessions, bool retry, QObject *context,
                std::function<void(const QByteArray &)> done)
{
    const QString key = service == Callbook::Qrz ? sessions->claveqrz : sessions->sesionhamqth;
    request(callbookLookupUrl(service, key, call), context,
            [service, call, sessions = QPointer<CallbookSessions>(sessions), retry, context, done](const QByteArray &reply) {
                if (!retry || !sessions || !isSessionError(service, callbookError(reply)))
                    return done(reply);
                const auto again = [service, call, owner = QPointer<QObject>(context), done,
                                    reply](const QString &fresh) {
                    if (!owner)
                        return;
                    if (!CallbookSessions::usable(fresh))
                        return done(reply);
                    request(callbookLookupUrl(service, fresh, call), owner, done);
                };
                if (service == Callbook::Qrz)
                    sessions->renewQrz(again);
                else
                    sessions->renewHamQth(again);
            });
}

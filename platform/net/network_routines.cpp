#include "platform/net/network_routines.h"

#include "platform/ini_file.h"
#include "platform/net/http_get.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>
#include <QUrl>
#include <QXmlStreamReader>
#include <atomic>

namespace {

std::atomic<bool> g_forcedOff{false};

QString setting(const char *key, const char *fallback)
{
    const QString value = IniFile(programPath("config.ini")).value(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Later, on the user-interface thread, as every result arrives.
void answerLater(QObject *context, std::function<void()> fn)
{
    QMetaObject::invokeMethod(
        qApp,
        [guard = QPointer<QObject>(context), hadContext = context != nullptr, fn = std::move(fn)] {
            if (!hadContext || guard)
                fn();
        },
        Qt::QueuedConnection);
}

// A login: the first element `tag` of the reply, "error" when it is empty or anything fails.
void login(const QString &url, const char *tag, QObject *context, std::function<void(const QString &)> done)
{
    if (!hayinternet()) {
        answerLater(context, [done] { done(QStringLiteral("error")); });
        return;
    }
    // The Part's time-outs: 3100 ms to connect, then 3000 ms to read.
    httpGet({url, 3100, 3100 + 3000}, context, [tag, done](const HttpReply &reply) {
        const QString key = reply.ok ? xmlElementTexts(reply.body, {QString::fromLatin1(tag)}).value(0) : QString();
        done(key.isEmpty() ? QStringLiteral("error") : key);
    });
}

} // namespace

bool hayinternet()
{
    if (g_forcedOff)
        return false;
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *info = loaded ? QNetworkInformation::instance() : nullptr;
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void setInternetForcedOff(bool off)
{
    g_forcedOff = off;
}

void damesesionhamqth(const QString &user, const QString &password, QObject *context,
                      std::function<void(const QString &)> done)
{
    const QString url = setting(kUrlHamQthKey, kUrlHamQthDefault) + "/xml.php?u=" + encoded(user) + "&p="
                        + encoded(password);
    login(url, "session_id", context, std::move(done));
}

void dameclaveqrz(const QString &user, const QString &password, QObject *context,
                  std::function<void(const QString &)> done)
{
    const QString url = setting(kUrlQrzKey, kUrlQrzDefault) + "/xml/current/?username=" + encoded(user)
                        + "&password=" + encoded(password);
    login(url, "Key", context, std::move(done));
}

void dametagxml(const QStringList &tags, const QString &url, QObject *context,
                std::function<void(const QStringList &)> done)
{
    if (!hayinternet()) {
        answerLater(context, [tags, done] { done(QStringList(tags.size())); });
        return;
    }
    httpGet({url, 2000, 2000 + 2000}, context, [tags, done](const HttpReply &reply) {
        done(reply.ok ? xmlElementTexts(reply.body, tags) : QStringList(tags.size()));
    });
}

void leeurl(const QString &url, QObject *context, std::function<void(const QString &)> done)
{
    httpGet({url, 10000, 30000}, context,
            [done](const HttpReply &reply) { done(reply.ok ? QString::fromUtf8(reply.body) : QString()); });
}

QString dameiplocal()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

QStringList xmlElementTexts(const QByteArray &xml, const QStringList &tags)
{
    QStringList texts(tags.size());
    QList<bool> found(tags.size(), false);
    qsizetype missing = tags.size();
    QXmlStreamReader reader(xml);
    while (missing > 0 && !reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const qsizetype i = tags.indexOf(reader.name().toString());
        if (i < 0 || found[i])
            continue;
        texts[i] = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        found[i] = true;
        --missing;
    }
    if (reader.hasError())
        return QStringList(tags.size());
    return texts;
}

#include "platform/net/http_get.h"
#include "platform/net/network_routines.h"
#include "support/app_fixture.h"
#include "support/https_stand_in.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>
#include <optional>

namespace {

// A fresh program folder whose settings point the services at a stand-in.
class NetworkRoutinesTest : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
    }
    void TearDown() override
    {
        setInternetForcedOff(false);
        qunsetenv("KJZ_CA_FILE");
        HomeFixture::TearDown();
    }
    void pointAt(const QString &base) { writeConfig({"UrlHamQTH=" + base, "UrlQRZ=" + base}); }

    // Runs a routine and waits for its answer, measuring the longest time the
    // user-interface thread went without running its events.
    template<class Start>
    QString await(Start start, int timeoutMs = 15000)
    {
        std::optional<QString> result;
        QObject context;
        QElapsedTimer beat;
        beat.start();
        longestStall = 0;
        QTimer probe;
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longestStall = qMax(longestStall, beat.restart());
        });
        probe.start();
        start(&context, [&result](const QString &r) { result = r; });
        waitUntil([&] { return result.has_value(); }, timeoutMs);
        return result.value_or("<no answer>");
    }

    qint64 longestStall = 0;
};

TEST_F(NetworkRoutinesTest, LoginsReadTheSessionOfTheReply)
{
    HttpsStandIn service;
    pointAt(service.baseUrl());
    const struct
    {
        const char *fixture;
        bool qrz;
        QString result;
    } cases[] = {
        {"net/hamqth_session.xml", false, "09b0ae90050be03c452ad235a1f2915ad684393c"},
        {"net/hamqth_error.xml", false, "error"},
        {"net/html_page.html", false, "error"},
        {"net/qrz_session.xml", true, "2331uf894c4bd29f3923f3bacf02c532d7bd9"},
        {"net/hamqth_session.xml", true, "error"}, // no Key element
    };
    for (const auto &c : cases) {
        service.replyWithFile(c.fixture);
        const QString r = await([&](QObject *ctx, auto done) {
            if (c.qrz)
                dameclaveqrz("EA1ABC", "clave", ctx, done);
            else
                damesesionhamqth("EA1ABC", "clave", ctx, done);
        });
        EXPECT_EQ(r, c.result) << c.fixture;
    }
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(requests[0].path, "/xml.php");
    EXPECT_EQ(requests[0].query, "u=EA1ABC&p=clave");
    EXPECT_EQ(requests[3].path, "/xml/current/");
    EXPECT_EQ(requests[3].query, "username=EA1ABC&password=clave");
    EXPECT_EQ(requests[0].headers.value("user-agent"), "KJZClient/1.0");
}

TEST_F(NetworkRoutinesTest, ValuesReachTheServiceUnchanged)
{
    HttpsStandIn service;
    pointAt(service.baseUrl());
    service.replyWithFile("net/hamqth_session.xml");
    const QString password = "a&b+c#d%e=f g/h";
    await([&](QObject *ctx, auto done) { damesesionhamqth("EA1/P", password, ctx, done); });
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].queryValue("p"), password);
    EXPECT_EQ(service.requests()[0].queryValue("u"), "EA1/P");
}

TEST_F(NetworkRoutinesTest, NoRequestWithoutInternet)
{
    HttpsStandIn service;
    pointAt(service.baseUrl());
    service.replyWithFile("net/hamqth_session.xml");
    setInternetForcedOff(true);
    EXPECT_FALSE(hayinternet());
    EXPECT_EQ(await([](QObject *ctx, auto done) { damesesionhamqth("U", "P", ctx, done); }), "error");
    EXPECT_EQ(await([](QObject *ctx, auto done) { dameclaveqrz("U", "P", ctx, done); }), "error");
    EXPECT_EQ(await([&](QObject *ctx, auto done) {
                  dametagxml({"nick"}, service.baseUrl() + "/x", ctx,
                             [done](const QStringList &t) { done(t.join('|')); });
              }),
              "");
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(NetworkRoutinesTest, UnsafeOrSilentServicesGiveErrors)
{
    {
        HttpsStandIn silent;
        silent.setResponder([](const HttpsStandIn::Request &) {
            HttpsStandIn::Reply r;
            r.silent = true;
            return r;
        });
        pointAt(silent.baseUrl());
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(await([](QObject *ctx, auto done) { damesesionhamqth("U", "P", ctx, done); }), "error");
        EXPECT_LT(t.elapsed(), 9000);
        EXPECT_GE(t.elapsed(), 5500);
        // A request waited for on this thread would stall it for the whole
        // connect time-out; a loaded machine stalls it only briefly.
        EXPECT_LT(longestStall, 1000);
    }
    for (auto cert : {HttpsStandIn::Certificate::Untrusted, HttpsStandIn::Certificate::OtherHost}) {
        HttpsStandIn service(cert);
        service.replyWithFile("net/hamqth_session.xml");
        pointAt(service.baseUrl());
        EXPECT_EQ(await([](QObject *ctx, auto done) { damesesionhamqth("U", "P", ctx, done); }), "error");
        EXPECT_EQ(await([&](QObject *ctx, auto done) { leeurl(service.baseUrl() + "/p", ctx, done); }), "");
    }
    HttpsStandIn service;
    service.replyWithFile("net/hamqth_session.xml");
    const QString plain = "http" + service.baseUrl().mid(5);
    pointAt(plain);
    EXPECT_EQ(await([](QObject *ctx, auto done) { damesesionhamqth("U", "P", ctx, done); }), "error");
    EXPECT_EQ(await([&](QObject *ctx, auto done) { leeurl(plain + "/p", ctx, done); }), "");
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(NetworkRoutinesTest, TagsAndPagesAreRead)
{
    HttpsStandIn service;
    service.replyWithFile("net/hamqth_search.xml");
    const auto tags = [&](const QStringList &names) {
        return await([&](QObject *ctx, auto done) {
            dametagxml(names, service.baseUrl() + "/xml.php?id=k&callsign=OK1HRA", ctx,
                       [done](const QStringList &t) { done(t.join('|')); });
        });
    };
    EXPECT_EQ(tags({"nick", "grid", "adr_name"}), "Dan|jo70va|Dan Cerny & hijos");
    EXPECT_EQ(tags({"email", "nick"}), "|Dan");
    EXPECT_EQ(await([&](QObject *ctx, auto done) { leeurl(service.baseUrl() + "/p", ctx, done); }),
              QString::fromUtf8(fixtureBytes("net/hamqth_search.xml")));

    // An entity declared outside the document is neither fetched nor expanded.
    const QByteArray entity = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY ext SYSTEM \"" + service.baseUrl().toUtf8()
                              + "/secreto\">]><r><nick>&ext;</nick></r>";
    service.setResponder([entity](const HttpsStandIn::Request &) { return HttpsStandIn::Reply{200, entity}; });
    EXPECT_EQ(tags({"nick"}), "");
    for (const auto &r : service.requests())
        EXPECT_NE(r.path, "/secreto");
}

TEST_F(NetworkRoutinesTest, LocalAddressIsNotLoopbackWhenThereIsAnother)
{
    bool other = false;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if ((i.flags() & QNetworkInterface::IsUp) && (i.flags() & QNetworkInterface::IsRunning)
            && !(i.flags() & QNetworkInterface::IsLoopBack))
            for (const QNetworkAddressEntry &e : i.addressEntries())
                other = other || (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback());
    const QHostAddress local(dameiplocal());
    EXPECT_EQ(local.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_EQ(local.isLoopback(), !other);
}

} // namespace

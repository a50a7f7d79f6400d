/*
 * Checks TDameHamQTHMGM::start, which looks up one call on HamQTH and then QRZ.com and hands at
 * most one MgmLookupResult to a callback before the lookup object goes away. SetUp points both
 * service addresses in the config at one HttpsStandIn and gives CallbookSessions preset session
 * strings. answer() plays both services, and lookUp() runs a lookup until its QPointer turns null.
 * Each test ticks the options, runs lookUp and compares the returned boxes and the requests the
 * service saw. Further cases cover an early stop, a window deleted mid-lookup, an HTTP 500,
 * forced-off internet and a service that never replies.
 */
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/digital_lookup.h"
#include "platform/net/network_routines.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "support/app_fixture.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <optional>

namespace {

// The options and sessions of a running program; both services on one
// stand-in. HamQTH knows EA8ZZ, QRZ.com knows EA8ZZ and ON4ZZ.
class DigitalLookupTest : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // Set before any request is made, so connections to the HttpsStandIn read this certificate
        // file.
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        setSecretStore(std::make_unique<MemorySecretStore>());
        writeConfig({"UrlHamQTH=" + service.baseUrl(), "UrlQRZ=" + service.baseUrl()});
        for (QAction *a : {&hamQth, &qrz, &myEqsl})
            a->setCheckable(true);
        sessions = std::make_unique<CallbookSessions>(
            CallbookControls{&hamQth, &qrz, &myEqsl, &panels, nullptr, [](const QString &, const QString &) {},
                             [] { return false; }},
            nullptr);
        // The first test expects these strings to be unchanged after two lookups, and the second
        // request to carry "fresh-hamqth-session", so each lookup logs in for itself.
        sessions->sesionhamqth = "old-hamqth-session";
        sessions->claveqrz = "old-qrz-key";
        service.setResponder([this](const HttpsStandIn::Request &r) { return answer(r); });
    }
    void TearDown() override
    {
        setInternetForcedOff(false);
        sessions.reset();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
        HomeFixture::TearDown();
    }
    // A request with no callsign parameter is a login and gets a fresh session. HamQTH answers
    // only EA8ZZ, and QRZ.com answers EA8ZZ and ON4ZZ with the same Belgian record. Any call
    // either service does not know gets that service's error text. With down set, every request,
    // logins included, gets a 500 HTML page.
    HttpsStandIn::Reply answer(const HttpsStandIn::Request &r)
    {
        if (down)
            return {500, "<html><body>Internal error</body></html>", "text/html"};
        const bool isQrz = r.path == "/xml/current/";
        const QByteArray call = r.queryValue("callsign").toUtf8();
        if (call.isEmpty())
            return {200, isQrz ? "<QRZDatabase><Session><Key>fresh-qrz-key</Key></Session></QRZDatabase>"
                               : "<HamQTH><session><session_id>fresh-hamqth-session</session_id></session></HamQTH>"};
        // The HamQTH record holds "&amp;" and a newline so the result shows entity decoding and
        // line joining. The first test expects "PEPE & ANA" and "LAS PALMAS", both upper-cased.
        if (!isQrz)
            return {200, call == "EA8ZZ" ? "<HamQTH xmlns=\"https://www.hamqth.com\"><search><callsign>EA8ZZ</callsign>"
                                           "<nick>Pepe &amp; Ana</nick><adr_city>Las\nPalmas</adr_city>"
                                           "<adr_country>Spain</adr_country><grid>il28fc</grid></search></HamQTH>"
                                         : "<HamQTH><session><error>Callsign not found</error></session></HamQTH>"};
        if (call == "EA8ZZ" || call == "ON4ZZ")
            return {200, "<QRZDatabase xmlns=\"http://xmldata.qrz.com\"><Callsign><call>" + call
                             + "</call><fname>Jan</fname><name>Peeters</name><addr2>Gent</addr2>"
                               "<country>Belgium</country><grid>jo11ub</grid></Callsign></QRZDatabase>"};
        return {200, "<QRZDatabase><Session><Error>Not found: " + call + "</Error></Session></QRZDatabase>"};
    }
    // Runs a lookup to its end; the result when one was handed over.
    std::optional<MgmLookupResult> lookUp(const QString &call, bool stopAtOnce = false)
    {
        // Stays empty unless the callback runs, so an empty optional means no result was handed
        // over.
        std::optional<MgmLookupResult> result;
        QObject window;
        QPointer<TDameHamQTHMGM> lookup = TDameHamQTHMGM::start(
            call, sessions.get(), &window, [&result](const MgmLookupResult &r) { result = r; });
        // Stopping straight after start checks that a lookup stopped before any reply gives no
        // result.
        if (stopAtOnce)
            lookup->stop();
        // The QPointer goes null once the lookup object is destroyed, which is the sign that the
        // lookup has ended, whatever its outcome.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lookup.isNull(); }, 15000));
        return result;
    }
    QStringList pathsAsked() const
    {
        QStringList out;
        for (const auto &r : service.requests())
            out << r.path + (r.queryValue("callsign").isEmpty() ? " login" : " " + r.queryValue("callsign"));
        return out;
    }

    HttpsStandIn service;
    QAction hamQth, qrz, myEqsl;
    TStatusBar panels{{130, 160, 140, 175, 110, 235, 130, 50}};
    std::unique_ptr<CallbookSessions> sessions;
    // Read by answer(). Tests flip it between lookups to make the services fail.
    std::atomic<bool> down{false};
};

QStringList boxes(const MgmLookupResult &r)
{
    return {r.name, r.city, r.country, r.locator};
}

// EA8ZZ takes two requests: a HamQTH login and its lookup. HamQTH supplies a nick, so QRZ.com is
// not asked. ON4ZZ takes four more: HamQTH logs in and finds nothing, then QRZ.com logs in and
// answers.
TEST_F(DigitalLookupTest, HamQthWithAFreshSessionThenQrzComWhenHamQthHasNoName)
{
    hamQth.setChecked(true);
    qrz.setChecked(true);
    auto r = lookUp("EA8ZZ");
    ASSERT_TRUE(r);
    EXPECT_EQ(boxes(*r), (QStringList{"PEPE & ANA", "LAS PALMAS", "SPAIN", "IL28FC"}));
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[1].queryValue("id"), "fresh-hamqth-session");
    // The HamQTH lookup also sends a program identifier, prg=KJZDESKTOP.
    EXPECT_EQ(service.requests()[1].queryValue("prg"), "KJZDESKTOP");

    r = lookUp("ON4ZZ");
    ASSERT_TRUE(r);
    EXPECT_EQ(boxes(*r), (QStringList{"JAN PEETERS", "GENT", "BELGIUM", "JO11UB"}));
    EXPECT_EQ(pathsAsked().mid(2), (QStringList{"/xml.php login", "/xml.php ON4ZZ", "/xml/current/ login",
                                                "/xml/current/ ON4ZZ"}));
    EXPECT_EQ(service.requests().last().queryValue("s"), "fresh-qrz-key");
    // The lookup's sessions are its own.
    EXPECT_EQ(sessions->sesionhamqth, "old-hamqth-session");
    EXPECT_EQ(sessions->claveqrz, "old-qrz-key");
}

TEST_F(DigitalLookupTest, EachServiceOnlyWhenItsOptionIsTicked)
{
    hamQth.setChecked(true);
    EXPECT_FALSE(lookUp("ON4ZZ"));
    EXPECT_EQ(pathsAsked(), (QStringList{"/xml.php login", "/xml.php ON4ZZ"}));

    hamQth.setChecked(false);
    qrz.setChecked(true);
    EXPECT_TRUE(lookUp("EA8ZZ"));
    EXPECT_EQ(pathsAsked().mid(2), (QStringList{"/xml/current/ login", "/xml/current/ EA8ZZ"}));

    qrz.setChecked(false);
    EXPECT_FALSE(lookUp("EA8ZZ"));
    EXPECT_EQ(service.requests().size(), 4);
}

// A QRZ.com reply without a callsign record must not blank what the operator typed.
TEST_F(DigitalLookupTest, NothingFoundErrorsOrNoInternetGiveNoResult)
{
    // The slash in "EA8/ON4ZZ" reaches the service intact in the callsign parameter, and QRZ.com's
    // "Not found" error gives no result.
    qrz.setChecked(true);
    EXPECT_FALSE(lookUp("EA8/ON4ZZ"));
    EXPECT_EQ(service.requests().last().queryValue("callsign"), "EA8/ON4ZZ");

    down = true;
    hamQth.setChecked(true);
    EXPECT_FALSE(lookUp("EA8ZZ"));

    down = false;
    // With the internet forced off, no request leaves at all, so the count must not move.
    setInternetForcedOff(true);
    const auto asked = service.requests().size();
    EXPECT_FALSE(lookUp("EA8ZZ"));
    EXPECT_EQ(service.requests().size(), asked);
}

TEST_F(DigitalLookupTest, StoppedOrWindowGoneGetsNothing)
{
    hamQth.setChecked(true);
    // Stopping at once still ends the lookup, and no result comes back.
    EXPECT_FALSE(lookUp("EA8ZZ", true));

    bool called = false;
    auto *window = new QObject;
    QPointer<TDameHamQTHMGM> lookup =
        TDameHamQTHMGM::start("EA8ZZ", sessions.get(), window, [&called](const MgmLookupResult &) { called = true; });
    // Deleting the window before any reply must still let the lookup end, without ever calling
    // back.
    delete window;
    EXPECT_TRUE(QTest::qWaitFor([&] { return lookup.isNull(); }, 15000));
    EXPECT_FALSE(called);
}

TEST_F(DigitalLookupTest, ASilentServiceNeverHoldsTheWindow)
{
    // Every request, logins included, is left unanswered, so the lookup can end only through its
    // own time-outs.
    service.setResponder([](const HttpsStandIn::Request &) {
        HttpsStandIn::Reply r;
        r.silent = true;
        return r;
    });
    qrz.setChecked(true);
    qint64 longest = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer probe;
    // Fires every 5 ms and records the longest gap between ticks. A gap near the time-out would
    // mean a request was waited for on the GUI thread.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, tick.restart());
    });
    probe.start(5);
    QElapsedTimer whole;
    whole.start();
    EXPECT_FALSE(lookUp("EA8ZZ"));
    // A login gives up after 6.1 s.
    EXPECT_LT(whole.elapsed(), 9000);
    // No single stall of the event loop may reach one second.
    EXPECT_LT(longest, 1000);
}

} // namespace

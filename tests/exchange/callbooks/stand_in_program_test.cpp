/*
 * Starts the KJZ_STAND_IN program on the sample reply folder and reads what it prints to standard
 * output. The "KJZ_CA_FILE=" line becomes the environment variable, and every other line is
 * written to the config as a setting. The test then logs in to HamQTH and QRZ.com through
 * damesesionhamqth and dameclaveqrz, fetches lookups with httpGet, and checks parsed values and
 * errors. Finally it terminates the program and expects a normal exit with code 0.
 */
#include "exchange/callbooks/callbook_record.h"
#include "exchange/callbooks/callbook_request.h"
#include "platform/net/http_get.h"
#include "platform/net/network_routines.h"
#include "support/app_fixture.h"
#include "support/qt_printers.h"

#include <QProcess>
#include <QTest>
#include <optional>

namespace {

// The stand-in program a developer runs, started on the sample folder of replies.
class StandInProgramTest : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        program.start(KJZ_STAND_IN, {QStringLiteral(KJZ_TEST_FIXTURES) + "/net/stand_in"});
        // Three lines means the CA file line plus the two URL settings the test expects. The wait
        // also ends early if the program exits, so a failed start does not take the full 60 s.
        ASSERT_TRUE(QTest::qWaitFor([this] { return printed.count('\n') >= 3 || !running(); }, 60000));
        for (const QString &line : printed.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith("KJZ_CA_FILE="))
                qputenv("KJZ_CA_FILE", line.mid(12).toUtf8());
            else
                settings << line;
        }
        writeConfig(settings);
    }
    void TearDown() override
    {
        if (running()) {
            program.terminate();
            program.waitForFinished(10000);
        }
        qunsetenv("KJZ_CA_FILE");
        HomeFixture::TearDown();
    }
    bool running() const { return program.state() != QProcess::NotRunning; }
    // Starts an asynchronous call with a local QObject as its context and a callback that stores
    // the value. It waits up to 15 s and returns a default-built T when nothing arrives.
    template<class T, class Start>
    T await(Start start)
    {
        std::optional<T> result;
        QObject context;
        start(&context, [&result](const T &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(T());
    }

    QProcess program;
    QString printed;
    QStringList settings;
    // Built during member initialisation, after program, so the connection is in place before
    // SetUp starts the process and no output is lost.
    QMetaObject::Connection reading = QObject::connect(&program, &QProcess::readyReadStandardOutput, [this] {
        printed += QString::fromUtf8(program.readAllStandardOutput());
    });
};

TEST_F(StandInProgramTest, AnswersLoginsAndLookupsFromItsFolderAndStopsOnRequest)
{
    ASSERT_EQ(settings.size(), 2);
    EXPECT_TRUE(settings[0].startsWith("UrlHamQTH=https://127.0.0.1:"));
    EXPECT_TRUE(settings[1].startsWith("UrlQRZ=https://127.0.0.1:"));

    // The expected session and key are the values held in the sample folder's login replies.
    const QString session = await<QString>([](QObject *c, auto done) { damesesionhamqth("u", "p", c, done); });
    EXPECT_EQ(session, "09b0ae90050be03c452ad235a1f2915ad684393c");
    const QString key = await<QString>([](QObject *c, auto done) { dameclaveqrz("u", "p", c, done); });
    EXPECT_EQ(key, "2331uf894c4bd29f3923f3bacf02c532d7bd9");

    // Builds each service's lookup address from the session or key and the call, then passes back
    // the raw reply body for parsing.
    const auto reply = [this](Callbook service, const QString &key, const QString &call) {
        return await<QByteArray>([=](QObject *c, auto done) {
            httpGet({callbookLookupUrl(service, key, call)}, c, [done](const HttpReply &r) { done(r.body); });
        });
    };
    // Lower-case "ea8zz" still finds the record. callbookValues gives eight fields in the order
    // name, street, city, zip, country, locator, address and confirmation methods.
    EXPECT_EQ(callbookValues(Callbook::HamQth, reply(Callbook::HamQth, session, "ea8zz")),
              (CallbookValues{"PEPE", "CALLE MAYOR 1", "LAS PALMAS", "35001", "SPAIN", "IL28FC", "EA8ZZ@EXAMPLE.ORG",
                              "LoTW+Bureau+eQSL"}));
    EXPECT_EQ(callbookValues(Callbook::Qrz, reply(Callbook::Qrz, key, "EA8ZZ"))[0], "JOSE");
    EXPECT_EQ(callbookError(reply(Callbook::Qrz, key, "EA8/ON4ZZ")), "Not found");
    EXPECT_EQ(callbookError(reply(Callbook::HamQth, session, "ON4ZZ")), "Callsign not found");

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace

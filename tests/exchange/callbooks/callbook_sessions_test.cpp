#include "app/main_window.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/connecting_window.h"
#include "platform/ini_file.h"
#include "platform/net/network_routines.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "platform/worker.h"
#include "support/app_fixture.h"
#include "support/dialog_script.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

namespace {

const QString kHamQthFailed = QString::fromUtf8("No ha sido posible conectarse a HamQTH, pruebe de nuevo más tarde...");
const QString kQrzFailed = QString::fromUtf8("No ha sido posible conectarse a QRZ.com, pruebe de nuevo más tarde...");

// Both services on one stand-in, each login answered with a new key.
class CallbookSessionsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        createLater = true;
        AppFixture::SetUp();
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        setSecretStore(std::move(store));
        service.setResponder([this](const HttpsStandIn::Request &r) { return answer(r); });
    }
    void TearDown() override
    {
        setInternetForcedOff(false);
        AppFixture::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    HttpsStandIn::Reply answer(const HttpsStandIn::Request &r)
    {
        if (down)
            return {500, "<html>down</html>", "text/html"};
        const int n = ++logins;
        HttpsStandIn::Reply reply;
        reply.delayMs = delayMs;
        if (r.path == "/xml.php")
            reply.body = "<?xml version=\"1.0\"?><HamQTH xmlns=\"https://www.hamqth.com\"><session><session_id>"
                         + (emptySession ? QByteArray() : "hamqth-key-" + QByteArray::number(n))
                         + "</session_id></session></HamQTH>";
        else
            reply.body = "<?xml version=\"1.0\"?><QRZDatabase xmlns=\"http://xmldata.qrz.com\"><Session><Key>"
                         "qrz-key-" + QByteArray::number(n) + "</Key></Session></QRZDatabase>";
        return reply;
    }
    void start(QStringList config, int renewalMs = 60000)
    {
        config << "UrlHamQTH=" + service.baseUrl() << "UrlQRZ=" + service.baseUrl();
        writeConfig(config);
        startProgram();
        Callbooks->Timer5.setInterval(renewalMs);
        Form1->show();
    }
    QString panel(int i) const { return Form1->StatusBar1->Panel(i); }
    QString setting(const char *key) const { return IniFile(programPath("config.ini")).value(key); }

    HttpsStandIn service;
    MemorySecretStore *secrets = nullptr;
    std::atomic<int> logins{0};
    std::atomic<bool> down{false};
    std::atomic<bool> emptySession{false};
    std::atomic<int> delayMs{0};
};

TEST_F(CallbookSessionsTest, StartWithoutInternetUnticksBothAndSaysSo)
{
    setInternetForcedOff(true);
    start({"VerQRZ=TRUE", "VerQRZ2=TRUE"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->texts().size() == 2; }, 5000));
    EXPECT_EQ(dialogs->texts(), (QStringList{kHamQthFailed, kQrzFailed}));
    EXPECT_FALSE(Form1->DatosdeQRZcom1->isChecked());
    EXPECT_FALSE(Form1->DatosdeQRZcom2->isChecked());
    EXPECT_EQ(setting("VerQRZ"), "FALSE");
    EXPECT_EQ(setting("VerQRZ2"), "FALSE");
    EXPECT_EQ(panel(1), "Desconectado de HamQTH");
    EXPECT_EQ(panel(2), "Desconectado de QRZ");
    EXPECT_TRUE(QTest::qWaitFor([] { return !Form43->isVisible(); }, 2000));
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(CallbookSessionsTest, BothOptionsConnectHamQthFirstAndRenewEveryRun)
{
    start({"VerQRZ=TRUE", "VerQRZ2=TRUE"});
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form43->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form43->isVisible(); }, 10000));
    EXPECT_EQ(panel(1), "Conectado a HamQTH");
    EXPECT_EQ(panel(2), "Conectado a QRZ");
    const auto first = service.requests();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].path, "/xml.php");
    EXPECT_EQ(first[1].path, "/xml/current/");
    Callbooks->Timer5.setInterval(100);

    QSignalSpy runs(Callbooks, &CallbookSessions::renewed);
    QStringList keys;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(runs.wait(10000));
        keys << Callbooks->sesionhamqth << Callbooks->claveqrz;
        EXPECT_EQ(panel(0), "Desconectado de KJZ"); // no club login happened
        EXPECT_EQ(panel(1), "Conectado a HamQTH");
        EXPECT_EQ(panel(2), "Conectado a QRZ");
    }
    EXPECT_TRUE(keys[0].startsWith("hamqth-key-") && keys[1].startsWith("qrz-key-"));
    EXPECT_NE(keys[0], keys[2]);
    EXPECT_NE(keys[1], keys[3]);
    EXPECT_EQ(setting("VerQRZ"), "TRUE");
    EXPECT_TRUE(dialogs->texts().isEmpty());

    Form1->conexion_kjz = 1;
    ASSERT_TRUE(runs.wait(10000));
    EXPECT_EQ(panel(0), "Conectado al KJZ");
}

TEST_F(CallbookSessionsTest, ServiceGoneTurnsPanelsButKeepsTheOptions)
{
    start({"VerQRZ=TRUE", "VerQRZ2=TRUE"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(2) == "Conectado a QRZ" && !Form43->isVisible(); }, 10000));
    Callbooks->Timer5.setInterval(100);
    down = true;
    QSignalSpy runs(Callbooks, &CallbookSessions::renewed);
    ASSERT_TRUE(runs.wait(10000));
    ASSERT_TRUE(runs.wait(10000));
    EXPECT_EQ(panel(1), "Desconectado de HamQTH");
    EXPECT_EQ(panel(2), "Desconectado de QRZ");
    EXPECT_EQ(Callbooks->sesionhamqth, "error");
    EXPECT_TRUE(Form1->DatosdeQRZcom1->isChecked());
    EXPECT_TRUE(Form1->DatosdeQRZcom2->isChecked());
    EXPECT_EQ(setting("VerQRZ"), "TRUE");
    EXPECT_TRUE(dialogs->texts().isEmpty());

    setInternetForcedOff(true);
    Form1->conexion_kjz = 1;
    down = false;
    ASSERT_TRUE(runs.wait(10000));
    EXPECT_EQ(panel(0), "Desconectado de KJZ");
    EXPECT_EQ(panel(1), "Desconectado de HamQTH");
}

TEST_F(CallbookSessionsTest, TickingLogsInWithTheStoredAccount)
{
    secrets->write("CallbookPass", "p&ss+w%/=", nullptr, {});
    start({"CallbookUser=EA8/ON4ZZ"});
    EXPECT_EQ(setting("VerQRZ"), "FALSE");
    Form1->DatosdeQRZcom1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel(1) == "Conectado a HamQTH"; }, 10000));
    EXPECT_EQ(setting("VerQRZ"), "TRUE");
    const auto r = service.requests().value(0);
    EXPECT_EQ(r.queryValue("u"), "EA8/ON4ZZ");
    EXPECT_EQ(r.queryValue("p"), "p&ss+w%/=");
    EXPECT_FALSE(panel(1).contains("p&ss"));

    // An empty session in the reply is a failed login.
    emptySession = true;
    Form1->DatosdeQRZcom1->trigger(); // unticked
    EXPECT_EQ(panel(1), "Desconectado de HamQTH");
    EXPECT_EQ(setting("VerQRZ"), "FALSE");
    Form1->DatosdeQRZcom1->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->texts().size() == 1; }, 10000));
    EXPECT_EQ(dialogs->texts().value(0), kHamQthFailed);
    EXPECT_EQ(Callbooks->sesionhamqth, "error");
    EXPECT_FALSE(Form1->DatosdeQRZcom1->isChecked());
}

TEST_F(CallbookSessionsTest, LoginAnsweredAfterUntickingIsDropped)
{
    start({});
    delayMs = 300;
    Form1->DatosdeQRZcom2->trigger();
    EXPECT_TRUE(Form43->isVisible());
    Form1->DatosdeQRZcom2->trigger();
    // The login went out, was answered and its answer was handed over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.requests().size() == 1 && Worker::running() == 0; }, 10000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_FALSE(Form1->DatosdeQRZcom2->isChecked());
    EXPECT_EQ(panel(2), "Desconectado de QRZ");
    EXPECT_EQ(setting("VerQRZ2"), "FALSE");
    EXPECT_TRUE(Callbooks->claveqrz.isEmpty());
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_FALSE(Form43->isVisible());
}

} // namespace

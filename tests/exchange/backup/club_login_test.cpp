#include "app/main_window.h"
#include "core/qso/qso_edit_window.h"
#include "exchange/backup/club_login_window.h"
#include "exchange/backup/club_server.h"
#include "exchange/callbooks/external_services_window.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "platform/memo.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "support/app_fixture.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"
#include "support/settle.h"

#include <QComboBox>
#include <QCheckBox>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace {

const QString kCannotConnect = QString::fromUtf8(
    "No se puede conectar a KJZ, compruebe su conexión a Internet o asegúrese de que las credenciales son correctas...");
const QString kRefused = QString::fromUtf8("No se puede conectar a KJZ, segúrese de que las credenciales son correctas...");

// The members server and the callbook login on one stand-in; passwords in a store of the test.
class ClubLoginTest : public AppFixture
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
        service.setResponder([this](const HttpsStandIn::Request &) {
            HttpsStandIn::Reply r;
            r.contentType = "text/html";
            r.body = reply;
            return r;
        });
        writeConfig({"UrlKJZ=" + service.baseUrl(), "UrlHamQTH=" + service.baseUrl(), "KJZUser=EA1ABC"});
        secrets->write(kKjzPassKey, "club&p+w=%", nullptr, [](bool) {});
        startProgram();
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    QString config() const
    {
        QFile f(homePath("config.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // "Acceso KJZ", then "&Conectar" as the operator does; the window's state once the reply was handled.
    void conecta()
    {
        dialogs->onModal([this](QWidget *w) {
            w->show();
            QTest::qWaitFor([] { return !Form21->Edit2->text().isEmpty(); }, 5000);
            QTest::mouseClick(Form21->SpeedButton1, Qt::LeftButton);
            QTest::qWaitFor([this] { return !Form21->isVisible() || !dialogs->texts().isEmpty(); }, 15000);
            return 0;
        });
        Form1->AccesoKJZ1->trigger();
    }

    HttpsStandIn service;
    MemorySecretStore *secrets = nullptr;
    QByteArray reply = "OK";
};

TEST_F(ClubLoginTest, OnlyAnOkReplyConnects)
{
    struct Case
    {
        QByteArray reply;
        bool connects;
        QString message;
    };
    const Case cases[] = {
        {"OK", true, {}},
        {"ok", true, {}},
        {"  OK<br>\r\n", true, {}},
        {"<html><body>Session TOKEN expired</body></html>", false, kCannotConnect},
        {"ERROR", false, kRefused},
        {"", false, kCannotConnect},
    };
    for (const Case &c : cases) {
        Form1->conexion_kjz = 0;
        Form1->StatusBar1->SetPanel(0, "Desconectado de KJZ");
        dialogs->clear();
        reply = c.reply;
        conecta();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Form21->isVisible() || !dialogs->texts().isEmpty(); }, 10000))
            << c.reply.constData();
        Form21->close();
        EXPECT_EQ(Form1->conexion_kjz, c.connects ? 1 : 0) << c.reply.constData();
        EXPECT_EQ(Form1->StatusBar1->Panel(0), c.connects ? "Conectado al KJZ" : "Desconectado de KJZ")
            << c.reply.constData();
        EXPECT_EQ(dialogs->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.reply.constData();
    }
    // The member's values went to the server encoded, the password as typed.
    const auto last = service.requests().last();
    EXPECT_EQ(last.path, "/desktop_entra.php");
    EXPECT_EQ(last.queryValue("u"), "EA1ABC");
    EXPECT_EQ(last.queryValue("p"), "club&p+w=%");
}

TEST_F(ClubLoginTest, AnUnreachableServerIsImposible)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString url = "https://127.0.0.1:" + QString::number(closed.serverPort());
    closed.close();
    Form1->grabakey("", kUrlKjzKey, url);
    Form1->conexion_kjz = 1;
    Form42->errorconexion = 0;
    conecta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->texts().isEmpty(); }, 15000));
    EXPECT_EQ(dialogs->texts(), QStringList{kCannotConnect});
    EXPECT_EQ(Form1->conexion_kjz, 0);
    EXPECT_EQ(Form42->errorconexion, 1);
    EXPECT_TRUE(Form21->Memo1->Lines().isEmpty());
}

TEST_F(ClubLoginTest, PasswordsLiveInTheStoreNeverInTheSettingsFile)
{
    // Typed in the club window, the eQSL window and the services window, each closed.
    dialogs->onModal([](QWidget *w) {
        w->show();
        QTest::qWaitFor([] { return !Form21->Edit2->text().isEmpty(); }, 5000);
        Form21->Edit2->clear();
        QTest::keyClicks(Form21->Edit2, "nueva-clave");
        w->close();
        return 0;
    });
    Form1->AccesoKJZ1->trigger();
    dialogs->onModal([](QWidget *) {
        Form25->Edit1->setText("EA8ZZ");
        Form25->Edit2->setText("eqsl-clave");
        QTest::mouseClick(Form25->SpeedButton2, Qt::LeftButton);
        return 0;
    });
    Form1->AccesoeQSL1->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return secrets->kept().value("KJZPass") == "nueva-clave" && secrets->kept().value("eQSLPass") == "eqsl-clave"
                   && Form42->Edit8->text() == "eqsl-clave";
        },
        5000));
    EXPECT_EQ(secrets->kept().value("KJZPass"), "nueva-clave");
    EXPECT_EQ(secrets->kept().value("eQSLPass"), "eqsl-clave");
    EXPECT_EQ(Form42->Edit7->text(), "EA8ZZ");
    EXPECT_EQ(Form42->Edit8->text(), "eqsl-clave");

    // The services window shows the stored accounts; an unchanged group is not written.
    Form42->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form42->Edit2->text() == "nueva-clave"; }, 5000));
    EXPECT_EQ(Form42->Edit1->text(), "EA1ABC");
    EXPECT_EQ(Form42->Edit7->text(), "EA8ZZ");
    EXPECT_EQ(Form42->Edit8->text(), "eqsl-clave");
    secrets->write("KJZPass", "cambiada-fuera", nullptr, [](bool) {});
    settle();
    Form42->Edit8->clear();
    QTest::keyClicks(Form42->Edit8, "otra-eqsl");
    QTest::mouseClick(Form42->Button1, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return Form25->Edit2->text() == "otra-eqsl"; }, 5000));
    settle();
    EXPECT_EQ(secrets->kept().value("KJZPass"), "cambiada-fuera");
    EXPECT_EQ(secrets->kept().value("eQSLPass"), "otra-eqsl");
    EXPECT_EQ(Form25->Edit2->text(), "otra-eqsl");
    Form42->close();

    const QString ini = config();
    EXPECT_FALSE(ini.contains("KJZPass")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("eQSLPass")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("clave")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("eQSLUser=EA8ZZ")) << ini.toStdString();
}

TEST_F(ClubLoginTest, CallbookLoginOfTheServicesWindowNeedsASession)
{
    struct Case
    {
        QByteArray reply;
        QString panel;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><HamQTH><session><session_id>abc123</session_id></session></HamQTH>", "Conectado a DB"},
        {"<HamQTH><session><error>Wrong user name or password</error></session></HamQTH>", "Error en DB"},
        {"<html><body>Captive portal</body></html>", "Error en DB"},
    };
    Form42->show();
    Form42->Edit1->setText("ea1abc");
    for (const Case &c : cases) {
        Form1->StatusBar1->SetPanel(1, "Desconectado de HamQTH");
        Form42->Memo1->Clear();
        reply = c.reply;
        QTest::mouseClick(Form42->Button1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form1->StatusBar1->Panel(1) != "Desconectado de HamQTH"; }, 10000));
        EXPECT_EQ(Form1->StatusBar1->Panel(1), c.panel) << c.reply.constData();
        EXPECT_FALSE(Form5->SpeedButton3->isEnabled());
        if (c.panel == "Conectado a DB") {
            EXPECT_EQ(Form5->Label4->text(), "QRZ: EA1ABC");
            EXPECT_TRUE(Form5->SpeedButton4->isEnabled());
        } else {
            EXPECT_EQ(Form5->Label4->text(), "Error en DB");
        }
    }
    EXPECT_EQ(service.requests().last().path, "/xml.php");
}

TEST(ClubServer, LoginAnswerRule)
{
    const std::pair<const char *, bool> cases[] = {
        {"OK", true},     {"ok", true},      {"OK<BR>", true}, {" OK\n", true}, {"OK.", true},
        {"OKAY", false},  {"TOKEN", false},  {"BOOK", false},  {"", false},     {"ERROR", false},
    };
    for (const auto &[reply, ok] : cases)
        EXPECT_EQ(clubLoginAccepted(reply), ok) << reply;
    EXPECT_EQ(clubLoginUrl("https://club.example/", "EA1 ABC", "a&b=c+d%"),
              "https://club.example/desktop_entra.php?u=EA1%20ABC&p=a%26b%3Dc%2Bd%25");
}

} // namespace

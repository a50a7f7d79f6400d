#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "exchange/backup/backup_names.h"
#include "exchange/backup/cloud_backup_window.h"
#include "exchange/backup/club_login_window.h"
#include "exchange/backup/club_server.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "support/exchange_fixture.h"
#include "support/ftp_stand_in.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"

#include <QComboBox>
#include <QCheckBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// PRUEBA open with one QSO, the member EA1ABC logged in to the members server,
// and the club's backup server started by the test.
class CloudBackupTest : public ExchangeTest
{
protected:
    void SetUp() override { SetUpWith({}); }
    void SetUpWith(const FtpStandIn::Options &options)
    {
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        setSecretStore(std::move(store));
        server = std::make_unique<FtpStandIn>(options);
        ASSERT_TRUE(server->running());
        members.setResponder([](const HttpsStandIn::Request &) {
            HttpsStandIn::Reply r;
            r.body = "OK";
            return r;
        });
        ExchangeTest::SetUp();
        Form1->grabakey("", kUrlKjzKey, members.baseUrl());
        Form1->grabakey("", kFtpKjzKey, server->address());
        Form1->grabakey("", kFtpKjzUserKey, FtpStandIn::user());
        secrets->write(kFtpKjzPassKey, FtpStandIn::password(), nullptr, [](bool) {});
        Form21->Edit1->setText("EA1ABC");
        Form21->Edit2->setText("socio-clave");
        Form1->conexion_kjz = 1;
        Form1->Edit1->setText("EA9ZZ");
        Form1->SpeedButton1Click();
        backup::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
    }
    void TearDown() override
    {
        backup::setClock({});
        ExchangeTest::TearDown();
        server.reset();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    QString sube()
    {
        dialogs->clear();
        Form1->GuardarCopiaServidor1->trigger();
        espera([&] { return !dialogs->texts().isEmpty(); }, 20000);
        return dialogs->texts().value(0);
    }
    // "&Descargar copia...", the backup window shown and listed; act runs on it.
    void abreCopias(const std::function<void()> &act)
    {
        bool done = false;
        dialogs->onModal([act, &done](QWidget *w) {
            QSignalSpy listed(Form22, &TForm22::terminado);
            w->show();
            listed.wait(20000);
            act();
            w->close();
            done = true;
            return 0;
        });
        Form1->DescargarCopiaServidor1->trigger();
        ASSERT_TRUE(espera([&done] { return done; }, 30000));
    }
    bool descarga(const QString &name)
    {
        for (int i = 0; i < Form22->ListBox1->count(); ++i)
            if (Form22->ListBox1->item(i)->text() == name)
                Form22->ListBox1->setCurrentRow(i);
        if (Form22->ListBox1->currentRow() < 0)
            return false;
        QSignalSpy done(Form22, &TForm22::terminado);
        dialogs->answerYes();
        Form22->Descargar1->trigger();
        return done.wait(20000);
    }

    MemorySecretStore *secrets = nullptr;
    std::unique_ptr<FtpStandIn> server;
    HttpsStandIn members;
};

TEST_F(CloudBackupTest, UploadPutsTheStampedPairInTheMembersNewFolder)
{
    EXPECT_EQ(sube(), "Copia de Seguridad Creada correctamente...");
    const QString folder = server->path("web/logs/EA1ABC/");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"20240305_1407_PRUEBA.grd", "20240305_1407_PRUEBA.zqe"}));
    // What the operator sees, saved first.
    EXPECT_EQ(bytesOf(folder + "20240305_1407_PRUEBA.grd"), bytesOf(homePath("logs/PRUEBA.grd")));
    EXPECT_TRUE(bytesOf(folder + "20240305_1407_PRUEBA.grd").contains("EA9ZZ"));
    EXPECT_EQ(bytesOf(folder + "20240305_1407_PRUEBA.zqe"), bytesOf(homePath("logs/PRUEBA.zqe")));
    EXPECT_EQ(Form1->StatusBar1->Panel(0), "Conectado al KJZ");
}

TEST_F(CloudBackupTest, UploadRefusals)
{
    Form1->conexion_kjz = 0;
    EXPECT_EQ(sube(), QString::fromUtf8("Sin conexión al KJZ..."));
    Form1->conexion_kjz = 1;
    Form21->Edit1->setText("../OTRO");
    EXPECT_TRUE(sube().startsWith("Error: ")) << dialogs->texts().value(0).toStdString();
    EXPECT_FALSE(QDir(server->path("web/OTRO")).exists());
    Form1->BorraLog();
    EXPECT_EQ(sube(), "No hay nada que guardar...");
}

TEST_F(CloudBackupTest, DownloadWritesThePairAndReopensTheOpenLog)
{
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.zqe"), "Concurso\r\n");
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.grd"), "grid del concurso");
    ASSERT_EQ(sube(), "Copia de Seguridad Creada correctamente...");
    // A QSO added after the upload; the download of the open log book takes it back.
    Form1->Edit1->setText("EA8YY");
    Form1->SpeedButton1Click();
    ASSERT_EQ(Form1->StringGrid1->RowCount(), 4);
    dialogs->clear();
    abreCopias([&] {
        QStringList shown;
        for (int i = 0; i < Form22->ListBox1->count(); ++i)
            shown << Form22->ListBox1->item(i)->text();
        EXPECT_EQ(shown, (QStringList{"20240305_1407_Concurso.zqe", "20240305_1407_PRUEBA.zqe"}));
        EXPECT_TRUE(Form22->Descargar1->isEnabled());
        EXPECT_FALSE(Form22->SpeedButton1->isEnabled());
        ASSERT_TRUE(descarga("20240305_1407_Concurso.zqe"));
        EXPECT_FALSE(Form22->isVisible());
        dialogs->clear();
        QSignalSpy listed(Form22, &TForm22::terminado);
        Form22->show();
        ASSERT_TRUE(listed.wait(20000));
        ASSERT_TRUE(descarga("20240305_1407_PRUEBA.zqe"));
    });
    EXPECT_EQ(bytesOf(homePath("logs/Concurso.zqe")), "Concurso\r\n");
    EXPECT_EQ(bytesOf(homePath("logs/Concurso.grd")), "grid del concurso");
    EXPECT_EQ(dialogs->texts().last(), "Archivo descargado correctamente...");
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Form1->StringGrid1->Cells(1, 1), "EA9ZZ");
    // The chooser lists what arrived; the window lost its connection when it closed.
    EXPECT_TRUE(Form19->ListBox1->findItems("Concurso.zqe", Qt::MatchExactly).size() == 1);
    EXPECT_FALSE(Form22->Descargar1->isEnabled());
    EXPECT_TRUE(Form22->SpeedButton1->isEnabled());
    EXPECT_TRUE(QDir(homePath("logs")).entryList({"*.tmp"}, QDir::Files).isEmpty());
}

TEST_F(CloudBackupTest, DeleteRemovesBothFilesAndRelists)
{
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.zqe"), "z");
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.grd"), "g");
    putFile(server->path("web/logs/EA1ABC/notas.zqe"), "no es copia");
    abreCopias([&] {
        ASSERT_EQ(Form22->ListBox1->count(), 1);
        Form22->ListBox1->setCurrentRow(0);
        QSignalSpy done(Form22, &TForm22::terminado);
        dialogs->answerYes();
        Form22->Borrar1->trigger();
        ASSERT_TRUE(done.wait(20000));
        EXPECT_EQ(Form22->ListBox1->count(), 0);
    });
    EXPECT_EQ(QDir(server->path("web/logs/EA1ABC")).entryList(QDir::Files), QStringList{"notas.zqe"});
    EXPECT_EQ(dialogs->texts().value(0), QString::fromUtf8("¿De verdad quieres borrar esta copia de seguridad?"));
}

TEST_F(CloudBackupTest, ImportaNubeLogsInAndDownloads)
{
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.zqe"), "Concurso\r\n");
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.grd"), "grid");
    Form1->conexion_kjz = 0;
    dialogs->onModal([this](QWidget *w) {
        if (w != Form22)
            return 0;
        QSignalSpy listed(Form22, &TForm22::terminado);
        w->show();
        listed.wait(20000);
        descarga("20240305_1407_Concurso.zqe");
        w->close();
        return 0;
    });
    Form19->show();
    clic(Form19->Button2);
    ASSERT_TRUE(espera([] { return QFile::exists(programPath("logs/Concurso.grd")); }, 20000));
    EXPECT_EQ(Form1->conexion_kjz, 1);
    EXPECT_TRUE(espera([] { return Form19->ListBox1->findItems("Concurso.zqe", Qt::MatchExactly).size() == 1; }));
    Form19->close();
}

TEST_F(CloudBackupTest, AServerThatIsDownIsToldWithoutThePassword)
{
    server.reset();
    abreCopias([] {});
    ASSERT_EQ(dialogs->texts().size(), 1);
    // The reason in Spanish first, the library's text after it.
    EXPECT_TRUE(dialogs->texts()[0].startsWith("Error: no se puede conectar con el servidor; "))
        << dialogs->texts()[0].toStdString();
    EXPECT_FALSE(dialogs->texts()[0].contains(FtpStandIn::password()));
    EXPECT_FALSE(Form22->Descargar1->isEnabled());
    Form1->grabakey("", kFtpKjzKey, "");
    EXPECT_TRUE(sube().startsWith("Error: "));
}

class CutCloudBackupTest : public CloudBackupTest
{
protected:
    void SetUp() override { SetUpWith({"20240305_1407_Concurso.grd", {}, {}}); }
};

TEST_F(CutCloudBackupTest, ATransferCutOnTheSecondFileLeavesTheLocalPair)
{
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.zqe"), "nuevo");
    putFile(server->path("web/logs/EA1ABC/20240305_1407_Concurso.grd"), "nuevo grid");
    putFile(homePath("logs/Concurso.zqe"), "viejo");
    putFile(homePath("logs/Concurso.grd"), "viejo grid");
    abreCopias([&] { ASSERT_TRUE(descarga("20240305_1407_Concurso.zqe")); });
    EXPECT_TRUE(dialogs->texts().last().startsWith("Error: el servidor no ha podido entregar el fichero ("))
        << dialogs->texts().last().toStdString();
    EXPECT_EQ(bytesOf(homePath("logs/Concurso.zqe")), "viejo");
    EXPECT_EQ(bytesOf(homePath("logs/Concurso.grd")), "viejo grid");
    EXPECT_TRUE(QDir(homePath("logs")).entryList({"*.tmp"}, QDir::Files).isEmpty());
}

// The control connection over explicit TLS. (The TLS data connections of
// Debian's pyftpdlib 1.5.7 close before their handshake, with any client, so
// no transfer is tried here.)
TEST(FtpClientTls, ExplicitTlsChecksTheServersCertificate)
{
    const auto files = HttpsStandIn::trustedCertificateFiles();
    FtpStandIn server({{}, files.first, files.second});
    ASSERT_TRUE(server.running());
    FtpAccount account{"127.0.0.1", server.port(), FtpStandIn::user(), FtpStandIn::password()};
    {
        FtpClient plain(account);
        EXPECT_FALSE(plain.makeFolder("/web/logs/PLANO"));
        EXPECT_FALSE(plain.error().contains(FtpStandIn::password()));
    }
    account.tls = true;
    {
        FtpClient untrusted(account);
        EXPECT_FALSE(untrusted.makeFolder("/web/logs/AJENO"));
    }
    QFile ca(HttpsStandIn::caFile());
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    account.extraCertificates = ca.readAll();
    FtpClient tls(account);
    EXPECT_TRUE(tls.makeFolder("/web/logs/EA1ABC")) << tls.error().toStdString();
    EXPECT_TRUE(QDir(server.path("web/logs/EA1ABC")).exists());
    EXPECT_FALSE(QDir(server.path("web/logs/PLANO")).exists());
    EXPECT_FALSE(QDir(server.path("web/logs/AJENO")).exists());
}

TEST(BackupNames, ListingNamesAreCheckedBeforeTheyNameAFile)
{
    const std::pair<const char *, const char *> cases[] = {
        {"20240305_1407_Concurso.zqe", "Concurso.zqe"},
        {"20240305_1407_MI LOG-2.zqe", "MI LOG-2.zqe"},
        {"../x.zqe", nullptr},
        {"a.zqe", nullptr},
        {"20240305_1407_../a.zqe", nullptr},
        {"20240305_1407_x/y.zqe", nullptr},
        {"20240305_1407_x\\y.zqe", nullptr},
        {"20240305_1407_.zqe", nullptr},
        {"20240305_1407_Concurso.grd", nullptr},
        {"2024035_1407_Concurso.zqe", nullptr},
    };
    for (const auto &[name, local] : cases) {
        QString got;
        EXPECT_EQ(backup::isBackupListing(name, &got), local != nullptr) << name;
        if (local)
            EXPECT_EQ(got, local) << name;
    }
    for (const char *bad : {"", "../x", "a/b", "a\\b", "..", "a\tb"})
        EXPECT_FALSE(backup::isSafeMemberName(bad)) << bad;
    EXPECT_TRUE(backup::isSafeMemberName("EA1ABC"));
    EXPECT_EQ(backup::stamp(QDateTime(QDate(2024, 3, 5), QTime(14, 7))), "20240305_1407_");
}

} // namespace

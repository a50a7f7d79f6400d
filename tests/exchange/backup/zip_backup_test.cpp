#include "app/main_window.h"
#include "core/logbook/log_book_chooser.h"
#include "core/qso/qso_outlets.h"
#include "exchange/backup/backup_names.h"
#include "exchange/backup/zip_backup.h"
#include "platform/string_grid.h"
#include "support/exchange_fixture.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive with the given entries, stored as they are.
void writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, bytes] : entries) {
        auto *copy = static_cast<char *>(malloc(size_t(qMax<qsizetype>(bytes.size(), 1))));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t *s = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
        const zip_int64_t i = zip_file_add(zip, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        zip_set_file_compression(zip, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// The disk backup as the operator makes and restores it, with PRUEBA open.
class ZipBackupTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        writeGrid("logs/CONCURSO.grd", {{"00001", "EA1AAA"}, {"00002", "EA2BBB"}});
        QFile z(homePath("logs/CONCURSO.zqe"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write("CONCURSO\r\n");
        z.close();
        QFile notes(homePath("logs/notas.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("no es un libro");
    }
    QString creaCopia(const QString &path)
    {
        dialogs->answerPath(path);
        Form1->CrearCopiaSeguridad1->trigger();
        espera([&] { return !dialogs->texts().isEmpty(); });
        return dialogs->texts().value(0);
    }
    QString recupera(const QString &path)
    {
        dialogs->clear();
        dialogs->answerPath(path);
        dialogs->answerYes();
        Form1->RecuperarCopiaSeguridad1->trigger();
        espera([&] { return dialogs->texts().size() >= 2; });
        return dialogs->texts().value(1);
    }
    QMap<QString, QByteArray> logs() const
    {
        QMap<QString, QByteArray> out;
        for (const QString &n : QDir(homePath("logs")).entryList(QDir::Files))
            out[n] = bytesOf(homePath("logs/" + n));
        return out;
    }
};

TEST_F(ZipBackupTest, ABackupRestoredElsewhereRecreatesTheLogs)
{
    backup::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    const QString archive = homePath("copia.wdq");
    EXPECT_EQ(creaCopia(archive), "Creada Copia de Seguridad de todos los libros de guardia");
    backup::setClock({});
    const auto &save = dialogs->requests().front();
    EXPECT_EQ(save.title, "Guardar Copia de Seguridad");
    EXPECT_EQ(save.filter, "Copia de Seguridad KJZ Desktop (*.wdq)|*.wdq");
    EXPECT_TRUE(save.fileName.startsWith("CopiaSeguridad_")) << save.fileName.toStdString();
    EXPECT_TRUE(save.fileName.endsWith("_140709.wdq")) << save.fileName.toStdString();
    EXPECT_FALSE(save.fileName.contains('/') || save.fileName.contains(':'));

    QMap<QString, QByteArray> before = logs();
    before.remove("notas.txt");
    QList<backup::ArchiveEntry> entries;
    ASSERT_TRUE(backup::readArchive(archive, entries, nullptr));
    QMap<QString, QByteArray> inArchive;
    for (const auto &e : entries)
        inArchive[e.name] = e.bytes;
    EXPECT_EQ(inArchive, before);

    // Another program folder: the same files come back in its logs folder.
    const QString copy = homePath("copia-fuera.wdq");
    ASSERT_TRUE(QFile::copy(archive, copy));
    restartProgram();
    for (const QString &n : QDir(homePath("logs")).entryList(QDir::Files))
        QFile::remove(homePath("logs/" + n));
    EXPECT_EQ(recupera(copy), "Recuperados todos los libros de guardia de la Copia de Seguridad");
    EXPECT_EQ(logs(), before);
    EXPECT_EQ(Form19->ListBox1->count(), 2);
    EXPECT_TRUE(Form1->Master1->isEnabled());
}

TEST_F(ZipBackupTest, OnlyBareLogNamesAreRestored)
{
    const QString archive = homePath("mala.wdq");
    writeZip(archive, {{"../evil.grd", "x"}, {"/abs.zqe", "x"}, {"dir/x.zqe", "x"}, {"notes.txt", "x"},
                       {"..\\win.grd", "x"}, {"BUENO.zqe", "bueno"}});
    const QMap<QString, QByteArray> before = logs();
    EXPECT_EQ(recupera(archive), "Recuperados todos los libros de guardia de la Copia de Seguridad");
    QMap<QString, QByteArray> expected = before;
    expected["BUENO.zqe"] = "bueno";
    EXPECT_EQ(logs(), expected);
    EXPECT_FALSE(QFile::exists(homePath("evil.grd")));
    EXPECT_FALSE(QFile::exists("/abs.zqe"));
    EXPECT_FALSE(QDir(homePath("logs/dir")).exists());
}

TEST_F(ZipBackupTest, ARestoreThatFailsHalfWayChangesNothing)
{
    const QString archive = homePath("rota.wdq");
    writeZip(archive, {{"CONCURSO.zqe", "otro"}, {"CONCURSO.grd", "otro grid"}, {"PRUEBA.grd", "contenido roto"}});
    // The last entry's data no longer matches its checksum.
    QByteArray bytes = bytesOf(archive);
    const qsizetype at = bytes.indexOf("contenido roto");
    ASSERT_GT(at, 0);
    bytes[at] = 'K';
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QMap<QString, QByteArray> before = logs();
    dialogs->clear();
    dialogs->answerPath(archive);
    dialogs->answerYes();
    Form1->RecuperarCopiaSeguridad1->trigger();
    ASSERT_TRUE(espera([&] { return dialogs->texts().size() >= 2; }));
    EXPECT_TRUE(dialogs->texts()[1].startsWith("No se ha podido recuperar la Copia de Seguridad: ")) << dialogs->texts()[1].toStdString();
    EXPECT_EQ(logs(), before);
}

TEST_F(ZipBackupTest, AnArchiveThatCannotBeWrittenLeavesTheOldOne)
{
    const QString archive = homePath("copia.wdq");
    QFile old(archive);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("copia anterior");
    old.close();
    // Big enough log books that the new archive outgrows the limit.
    QList<QStringList> rows;
    for (int i = 0; i < 3000; ++i)
        rows << QStringList{QString("%1").arg(i, 5, 10, QChar('0')), "EA" + QString::number(i * 7919)};
    writeGrid("logs/GRANDE.grd", rows);
    QString text;
    {
        FileSizeLimit limit(2000);
        text = creaCopia(archive);
    }
    EXPECT_TRUE(text.startsWith("No se ha podido crear la Copia de Seguridad: ")) << text.toStdString();
    EXPECT_EQ(bytesOf(archive), "copia anterior");
}

TEST_F(ZipBackupTest, TheOpenLogReplacedByARestoreIsOpenedAgain)
{
    const QString archive = homePath("copia.wdq");
    ASSERT_EQ(creaCopia(archive), "Creada Copia de Seguridad de todos los libros de guardia");
    // A QSO added after the backup: the restore takes the log back to the backup's rows.
    Form1->Edit1->setText("EA9ZZ");
    Form1->SpeedButton1Click();
    ASSERT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(recupera(archive), "Recuperados todos los libros de guardia de la Copia de Seguridad");
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    // The next save writes what the restore brought.
    Form1->SaveStringGrid(Form1->StringGrid1, rutagrd);
    EXPECT_FALSE(fileLines("logs/PRUEBA.grd").contains("EA9ZZ"));
}

TEST_F(ZipBackupTest, ARestoreWritesThroughTheLinksOfTheOpenLogBook)
{
    // The log book kept in a synced folder, linked from logs/.
    const QString synced = homePath("sincronizada");
    ASSERT_TRUE(QDir().mkpath(synced));
    for (const QString name : {"PRUEBA.grd", "PRUEBA.zqe"})
        ASSERT_TRUE(QFile::rename(homePath("logs/" + name), synced + "/" + name));
    ASSERT_TRUE(QFile::link(synced + "/PRUEBA.grd", homePath("logs/PRUEBA.grd")));
    ASSERT_TRUE(QFile::link("../sincronizada/PRUEBA.zqe", homePath("logs/PRUEBA.zqe")));
    const QString archive = homePath("copia.wdq");
    ASSERT_EQ(creaCopia(archive), "Creada Copia de Seguridad de todos los libros de guardia");
    const QByteArray grid = bytesOf(synced + "/PRUEBA.grd"), parameters = bytesOf(synced + "/PRUEBA.zqe");
    Form1->Edit1->setText("EA9ZZ");
    Form1->SpeedButton1Click();
    ASSERT_TRUE(espera([&] { return bytesOf(synced + "/PRUEBA.grd").contains("EA9ZZ"); }));

    EXPECT_EQ(recupera(archive), "Recuperados todos los libros de guardia de la Copia de Seguridad");
    for (const QString name : {"PRUEBA.grd", "PRUEBA.zqe"})
        EXPECT_TRUE(QFileInfo(homePath("logs/" + name)).isSymLink()) << name.toStdString();
    EXPECT_EQ(bytesOf(synced + "/PRUEBA.grd"), grid);
    EXPECT_EQ(bytesOf(synced + "/PRUEBA.zqe"), parameters);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 2);
    const auto everything = [](const QString &dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    EXPECT_EQ(everything(synced), (QStringList{"PRUEBA.grd", "PRUEBA.zqe"}));
    EXPECT_EQ(everything(homePath("logs")),
              (QStringList{"CONCURSO.grd", "CONCURSO.zqe", "PRUEBA.grd", "PRUEBA.zqe", "notas.txt"}));
}

TEST_F(ZipBackupTest, AMasterWhoseOpenLogIsRestoredSendsItsSlavesAway)
{
    const QString whole = homePath("copia.wdq");
    ASSERT_EQ(creaCopia(whole), "Creada Copia de Seguridad de todos los libros de guardia");
    const QString other = homePath("otra.wdq");
    writeZip(other, {{"CONCURSO.zqe", "CONCURSO\r\n"}, {"CONCURSO.grd", bytesOf(homePath("logs/CONCURSO.grd"))}});
    const struct
    {
        const char *name;
        QString archive;
        bool sentAway;
    } cases[] = {
        {"the open log book among the restored ones", whole, true},
        {"other log books only", other, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> sent;
        qsoOutlets().servidorLanActivo = [] { return true; };
        qsoOutlets().enviaAEsclavos = [&sent](const QByteArray &m) { sent << m; };
        Form1->Master1->setChecked(true);
        Form1->Desactivado1->setChecked(false);
        EXPECT_EQ(recupera(c.archive), "Recuperados todos los libros de guardia de la Copia de Seguridad");
        EXPECT_EQ(sent, c.sentAway ? QList<QByteArray>{"<COMMAND:11>DESCONECTAR<EOR>"} : QList<QByteArray>{});
        EXPECT_EQ(Form1->Master1->isChecked(), !c.sentAway);
        EXPECT_EQ(Form1->Desactivado1->isChecked(), c.sentAway);
    }
}

} // namespace

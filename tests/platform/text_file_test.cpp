#include "platform/ini_file.h"
#include "platform/text_decode.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(TextFile, WritesCp1252WithCrLfAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    const QStringList lines{QString::fromUtf8("Dirección ñ €"), "", QString::fromUtf8("漢 x")};
    ASSERT_TRUE(writeLines(path, lines));
    EXPECT_EQ(fileBytes(path), QByteArray("Direcci\xF3n \xF1 \x80\r\n\r\n? x\r\n"));
    const QStringList back = readLines(path);
    EXPECT_EQ(back, (QStringList{QString::fromUtf8("Dirección ñ €"), "", "? x"}));
}

TEST(TextFile, DecodesByteOrderMarksAndEveryLineEnd)
{
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\r", {"a", "b", ""}},
        {"\xEF\xBB\xBF\xC3\xB1\n", {QString::fromUtf8("ñ")}},
        {QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10), {"a", "b"}},
        {QByteArray("\xFE\xFF\0a\0\n\0b", 8), {"a", "b"}},
        {"\xE9t\xE9", {QString::fromUtf8("été")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitLines(decodeText(c.bytes)), c.lines) << c.bytes.toHex().constData();
}

TEST(TextFile, FailedWriteKeepsTheOldFile)
{
    // Files larger and smaller than a write buffer.
    for (const int lines : {2000, 300}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.grd");
        ASSERT_TRUE(writeLines(path, {"old"}));
        // A file-size limit makes the write fail part way, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        const bool ok = writeLines(path, QStringList(lines, "0123456789"), &error);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(ok) << lines;
        EXPECT_FALSE(error.isEmpty()) << lines;
        EXPECT_EQ(fileBytes(path), QByteArray("old\r\n")) << lines;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.grd"}) << lines;
    }
}

TEST(TextFile, TextThatLooksLikeAByteOrderMarkReadsBackTheSame)
{
    // "ï»¿", "ÿþ" and "þÿ" are the Windows-1252 readings of the UTF-8 and
    // UTF-16 marks.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    for (const char *first : {"\u00EF\u00BB\u00BFabc=1", "\u00FF\u00FEx", "\u00FE\u00FF", "\u00EF\u00BB\u00BF"}) {
        const QStringList lines{QString::fromUtf8(first), QString::fromUtf8("Jos\u00E9 \u20AC"), "",
                                QString::fromUtf8("\u6F22")};
        ASSERT_TRUE(writeLines(path, lines));
        EXPECT_EQ(readLines(path), (QStringList{lines[0], lines[1], "", "?"})) << first;
    }
    // Everything else stays Windows-1252 without a mark, and files with a
    // real mark from other programs read as before.
    ASSERT_TRUE(writeLines(path, {QString::fromUtf8("\u00EF\u00BBx"), QString::fromUtf8("\u00FF")}));
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBBx\r\n\xFF\r\n"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\xEF\xBB\xBFJos\xC3\xA9\r\n");
    f.close();
    EXPECT_EQ(readLines(path), QStringList{QString::fromUtf8("Jos\u00E9")});
}

TEST(TextFile, SavesKilledHalfWayLeaveNothingAfterTheNextSaveOrStart)
{
    for (const bool linked : {false, true}) {
        for (const bool atStart : {false, true}) {
            SCOPED_TRACE(testing::Message() << "linked " << linked << ", cleared at start " << atStart);
            // A linked file is written in the folder the link points into.
            QTemporaryDir dir, synced;
            const QString path = dir.filePath("config.ini");
            if (linked)
                ASSERT_TRUE(QFile::link(synced.filePath("config.ini"), path));
            ASSERT_TRUE(writeLines(path, {"old"}));
            const QString folder = linked ? synced.path() : dir.path();
            // Files that only look like leftovers of a save are not ours to remove; another
            // file's leftover goes at start, but only from the program's own folder.
            const QString another = "otro.ini.a1B2c3.kjztmp";
            for (const QString &name : {QString("config.ini.backup"), QString("config.ini.a1B2c3"),
                                        QString("config.ini.a1-2c3.kjztmp"), another})
                ASSERT_TRUE(writeLines(folder + "/" + name, {"keep"}));
            QStringList kept = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            const qsizetype before = kept.size();

            const QByteArray big(32 << 20, 'x');
            qsizetype leftBehind = 0;
            for (int kill = 0; kill < 50 && leftBehind == 0; ++kill) {
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    for (;;)
                        writeFileAtomic(path, big);
                }
                // Killed while a save's temporary file stands beside the target.
                const auto saving = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden).size() > before; };
                QTest::qWaitFor(saving, 5000);
                ::kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                leftBehind = QDir(folder).entryList(QDir::Files | QDir::Hidden).size() - before;
            }
            ASSERT_GT(leftBehind, 0) << "no save was killed half way";

            if (atStart)
                removeKilledSaves(dir.path());
            else
                ASSERT_TRUE(writeLines(path, {"new"}));
            if (atStart && !linked)
                kept.removeOne(another);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), kept);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      linked ? QStringList{"config.ini"} : kept);
            EXPECT_EQ(QFileInfo(path).isSymLink(), linked);
            if (!atStart)
                EXPECT_EQ(readLines(path), QStringList{"new"});
        }
    }
}

TEST(TextFile, ReadErrorIsAFailureNotAnEmptyFile)
{
    // Opening works; reading fails with an I/O error, as a bad disk would.
    QStringList lines{"kept"};
    QString error;
    EXPECT_FALSE(readLines("/proc/self/mem", lines, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(lines, QStringList{"kept"});
}

TEST(IniFile, SettingsThatCannotBeReadAreNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    ASSERT_TRUE(writeLines(path, {"[section 1]", "Callsign=EA1ABC", "LastBand=5"}));
    chmod(QFile::encodeName(dir.path()).constData(), 0777);
    chmod(QFile::encodeName(path).constData(), 0);
    // Root reads anything: check the files as an ordinary user would.
    const uid_t oldFsuid = setfsuid(geteuid() == 0 ? 65534 : geteuid());
    bool readable = true;
    bool written = true;
    {
        IniFile ini(path);
        readable = ini.readable();
        written = ini.setValue("LastFreq", "7.050");
    }
    setfsuid(oldFsuid);
    chmod(QFile::encodeName(path).constData(), 0600);
    EXPECT_FALSE(readable);
    EXPECT_FALSE(written);
    EXPECT_EQ(readLines(path), (QStringList{"[section 1]", "Callsign=EA1ABC", "LastBand=5"}));
}

TEST(IniFile, KeepsSectionAndValuesVerbatim)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    {
        IniFile ini(path);
        EXPECT_EQ(ini.value("missing"), QString());
        EXPECT_FALSE(ini.contains("missing"));
        ASSERT_TRUE(ini.setValue("eQSLComent", "Thank You for this nice QSO, 73"));
        ASSERT_TRUE(ini.setValue("Path", "C:\\logs\\a=b"));
        ASSERT_TRUE(ini.setValue("Nombre", QString::fromUtf8("José")));
    }
    EXPECT_EQ(fileBytes(path),
              QByteArray("[section 1]\r\neQSLComent=Thank You for this nice QSO, 73\r\n"
                         "Path=C:\\logs\\a=b\r\nNombre=Jos\xE9\r\n"));
    IniFile again(path);
    EXPECT_EQ(again.value("eqslcoment"), "Thank You for this nice QSO, 73");
    EXPECT_EQ(again.value("Path"), "C:\\logs\\a=b");
    EXPECT_EQ(again.value("Nombre"), QString::fromUtf8("José"));
}

TEST(IniFile, SettingsAfterAFirstLineThatLooksLikeAByteOrderMarkSurviveAWrite)
{
    // Saved by an editor as UTF-8 with a mark; its first line reads "ÿþ" in
    // Windows-1252 bytes once the program writes it.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF\xC3\xBF\xC3\xBE=nota\r\n[section 1]\r\nCallsign=EA1ABC\r\n");
    f.close();
    {
        IniFile ini(path);
        EXPECT_EQ(ini.value("Callsign"), "EA1ABC");
        ASSERT_TRUE(ini.setValue("LastBand", "5"));
    }
    IniFile again(path);
    EXPECT_EQ(again.value("Callsign"), "EA1ABC");
    EXPECT_EQ(again.value("LastBand"), "5");
    EXPECT_EQ(readLines(path).value(0), QString::fromUtf8("\u00FF\u00FE=nota"));
}

TEST(IniFile, UpdatesInPlaceAndLeavesOtherSectionsAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    ASSERT_TRUE(writeLines(path, {"[other]", "LastBand=9", "[section 1]", "LastBand=3", "[tail]", "x=1"}));
    IniFile ini(path);
    EXPECT_EQ(ini.value("LastBand"), "3");
    ASSERT_TRUE(ini.setValue("LastBand", "5"));
    ASSERT_TRUE(ini.setValue("New", "v"));
    EXPECT_EQ(readLines(path),
              (QStringList{"[other]", "LastBand=9", "[section 1]", "LastBand=5", "New=v", "[tail]", "x=1"}));
}

TEST(IniFile, AChangeGoesOntoWhatAnotherWriterLeftInTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    ASSERT_TRUE(writeLines(path, {"[section 1]", "Callsign=EA1ABC", "eQSLPass=secreta"}));
    IniFile settings(path);
    ASSERT_TRUE(IniFile(path).remove("eQSLPass"));
    ASSERT_TRUE(settings.setValue("LastBand", "5"));
    EXPECT_EQ(readLines(path), (QStringList{"[section 1]", "Callsign=EA1ABC", "LastBand=5"}))
        << "a removed password never comes back";
}

} // namespace

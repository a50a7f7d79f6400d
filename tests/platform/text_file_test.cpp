#include "platform/ini_file.h"
#include "platform/text_decode.h"
#include "platform/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

} // namespace

#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString onDisk(const QString &path, const QString &key)
{
    return IniFile(path).value(key);
}

// A frequency that follows every record of a burst: each value counts at once,
// the file takes the first at once and then at most one value a second (none
// of the ones in between while the burst lasts less than a second), and the
// last one in the end.
TEST(IniFileLater, AValueChangedOftenReachesTheFileAtMostOnceASecond)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    IniFile ini(path);
    ini.setValueLater("LastFreq", "7.050");
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    EXPECT_EQ(onDisk(path, "LastFreq"), "7.050");
    for (int khz = 51; khz < 100; ++khz) {
        ini.setValueLater("LastFreq", "7.0" + QString::number(khz));
        EXPECT_EQ(ini.value("LastFreq"), "7.0" + QString::number(khz));
    }
    // A loaded machine may stretch the burst past a second: a write a second.
    const qint64 burstSeconds = sinceWrite.elapsed() / 950;
    QStringList seen{"7.050"};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString v = onDisk(path, "LastFreq");
            if (v != seen.last())
                seen << v;
            return v == "7.099";
        },
        10000));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(sinceWrite.elapsed(), 900);
    EXPECT_EQ(seen.first(), "7.050");
    EXPECT_EQ(seen.last(), "7.099");
    EXPECT_LE(seen.size(), 2 + burstSeconds) << seen.join(' ').toStdString();
}

TEST(IniFileLater, AValueWrittenLaterIsKeptByOtherWritesAndWrittenAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    ASSERT_TRUE(writeLines(path, {"[section 1]", "Callsign=EA1ABC"}));
    {
        IniFile ini(path);
        ini.setValueLater("LastFreq", "7.050");
        ini.setValueLater("LastFreq", "14.070");
        // A change written through takes the waiting one along.
        ASSERT_TRUE(ini.setValue("LastBand", "5"));
        EXPECT_EQ(readLines(path), (QStringList{"[section 1]", "Callsign=EA1ABC", "LastFreq=14.070", "LastBand=5"}));
        ini.setValueLater("LastFreq", "21.074");
        // Another writer changes the file meanwhile: both changes stay.
        ASSERT_TRUE(IniFile(path).remove("Callsign"));
        ini.setValueLater("LastFreq", "28.074");
    }
    EXPECT_EQ(readLines(path), (QStringList{"[section 1]", "LastFreq=28.074", "LastBand=5"}));
}

TEST(IniFileLater, AValueThatCannotBeWrittenIsReportedAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    ASSERT_TRUE(writeLines(path, {"[section 1]", "Callsign=EA1ABC"}));
    IniFile ini(path);
    QStringList reported;
    ini.onLaterWriteFailed([&reported](const QString &key) { reported << key; });
    ini.setValueLater("LastFreq", "7.050");
    // A folder that takes no new file, as an ordinary user meets it (root writes anywhere).
    chmod(QFile::encodeName(dir.path()).constData(), 0555);
    const uid_t oldFsuid = setfsuid(geteuid() == 0 ? 65534 : geteuid());
    ini.setValueLater("LastFreq", "14.070");
    const bool failed = QTest::qWaitFor([&reported] { return !reported.isEmpty(); }, 10000);
    setfsuid(oldFsuid);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    ASSERT_TRUE(failed);
    EXPECT_EQ(reported, QStringList{"LastFreq"});
    EXPECT_EQ(ini.value("LastFreq"), "14.070");
    EXPECT_EQ(onDisk(path, "LastFreq"), "7.050");
    ASSERT_TRUE(ini.setValue("LastBand", "5"));
    EXPECT_EQ(onDisk(path, "LastFreq"), "14.070");
}

} // namespace

#include "app/main_window.h"
#include "core/logbook/log_book_window.h"
#include "platform/memo.h"
#include "platform/text_file.h"
#include "support/log_book_fixture.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QLabel>
#include <functional>
#include <sys/resource.h>

namespace {

// Runs f with at most `room` bytes of address space beyond what the process
// already holds, as a machine short of memory would.
void withLittleMemory(qint64 room, const std::function<void()> &f)
{
    QFile statm("/proc/self/statm");
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
    rlimit old{};
    getrlimit(RLIMIT_AS, &old);
    rlimit small = old;
    small.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + room);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &small), 0);
    f();
    setrlimit(RLIMIT_AS, &old);
}

void writeBytes(const QString &path, const QByteArray &bytes, qint64 size = -1)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    // Growing the file with truncate leaves a sparse file: no disk is used.
    if (size >= 0)
        ASSERT_TRUE(f.resize(size));
}

class GridFileOpeningTest : public LogBookTest
{
protected:
    void SetUp() override
    {
        LogBookTest::SetUp();
        createLog(NewLog{});
        QStringList zqe = fileLines("logs/PRUEBA.zqe");
        zqe[0] = "MALO";
        ASSERT_TRUE(writeLines(homePath("logs/MALO.zqe"), zqe));
    }
    // Opens MALO: refused with the opening's message, PRUEBA stays open.
    void expectRefused(const QString &why)
    {
        dialogs->clear();
        Form1->AbreLog("MALO");
        const QStringList texts = dialogs->texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.last().startsWith("No se ha podido abrir el log MALO.zqe")) << texts.last().toStdString();
        EXPECT_TRUE(texts.last().contains(why)) << texts.last().toStdString();
        EXPECT_EQ(Form1->Label49->text(), "PRUEBA");
        EXPECT_EQ(Form4->Memo1->Line(0), "PRUEBA");
        EXPECT_EQ(rutagrd, homePath("logs/PRUEBA.grd"));
    }
    QByteArray goodGrid() const
    {
        QFile f(homePath("logs/PRUEBA.grd"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GridFileOpeningTest, LinesAfterTheLastCellAreRefused)
{
    writeBytes(homePath("logs/MALO.grd"), goodGrid() + "\r\n\r\n");
    dialogs->clear();
    Form1->AbreLog("MALO");
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(Form1->Label49->text(), "MALO");

    Form1->AbreLog("PRUEBA");
    writeBytes(homePath("logs/MALO.grd"), goodGrid() + "EA1ABC\r\n14:00\r\n");
    expectRefused(QString::fromUtf8("más líneas de las que dicen sus cuentas"));
}

TEST_F(GridFileOpeningTest, FilesLargerThanAnyLogBookAreRefusedBeforeTheyAreRead)
{
    // 2 GiB of nothing, and a head that counts more cells than 100 MiB hold.
    writeBytes(homePath("logs/MALO.grd"), QByteArray(), qint64(2) << 30);
    withLittleMemory(256 << 20, [this] { expectRefused("1 GiB"); });
    writeBytes(homePath("logs/MALO.grd"), "30\r\n10000000\r\n29\r\n" + QByteArray("64\r\n").repeated(30), 100 << 20);
    withLittleMemory(256 << 20, [this] { expectRefused(QString::fromUtf8("más corto de lo que dicen sus cuentas")); });
}

TEST_F(GridFileOpeningTest, MemoryRunningOutWhileReadingIsReported)
{
    // Counts that fit a file of 900 MiB, more than the memory left.
    writeBytes(homePath("logs/MALO.grd"), goodGrid(), 900 << 20);
    withLittleMemory(256 << 20, [this] { expectRefused("no hay memoria suficiente"); });
}

} // namespace

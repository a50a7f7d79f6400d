#include "exchange/backup/staged_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList everything(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A log book's pair replaced in a child process that is killed after `renames`
// renames of the commit (0: after staging, before the commit; -1: while its
// journal is written, the write cut by a file-size limit as by a kill).
void replaceAndDie(const QString &dir, int renames)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StagedFiles pair;
        pair.setRenameHook([renames](int done) {
            if (done == renames)
                ::_exit(9);
        });
        if (!pair.stage(dir + "/PRUEBA.zqe", "zqe nuevo", nullptr) || !pair.stage(dir + "/PRUEBA.grd", "grd nuevo", nullptr))
            ::_exit(2);
        if (renames == 0)
            ::_exit(9);
        if (renames < 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0}, small{64, 64};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &small);
        }
        pair.commit(nullptr);
        ::_exit(3); // the hook never fired
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (renames < 0) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the journal was written whole";
        return;
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "the child did not stop where asked";
}

TEST(StagedFiles, AReplacementKilledAtAnyRenameIsFinishedAtTheNextStart)
{
    const struct
    {
        bool oldPair;
        bool linked;      // the pair's files are links into another folder
        int renames;      // where the child dies
        const char *grd;  // what the next start finds
        const char *zqe;
    } cases[] = {
        {true, false, -1, "grd viejo", "zqe viejo"},
        {true, false, 0, "grd viejo", "zqe viejo"},
        {true, false, 1, "grd nuevo", "zqe nuevo"}, // old .zqe moved aside
        {true, false, 2, "grd nuevo", "zqe nuevo"}, // new .zqe in, old .grd still there
        {true, false, 3, "grd nuevo", "zqe nuevo"},
        {true, false, 4, "grd nuevo", "zqe nuevo"}, // both in, the old ones not yet dropped
        {false, false, -1, "<none>", "<none>"},
        {false, false, 0, "<none>", "<none>"},
        {false, false, 1, "grd nuevo", "zqe nuevo"},
        {false, false, 2, "grd nuevo", "zqe nuevo"},
        {true, true, -1, "grd viejo", "zqe viejo"},
        {true, true, 0, "grd viejo", "zqe viejo"},
        {true, true, 2, "grd nuevo", "zqe nuevo"},
        {true, true, 4, "grd nuevo", "zqe nuevo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "old pair " << c.oldPair << ", linked " << c.linked << ", killed after "
                                        << c.renames << " renames");
        QTemporaryDir dir, synced;
        const QString files = c.linked ? synced.path() : dir.path();
        if (c.oldPair) {
            put(files + "/PRUEBA.zqe", "zqe viejo");
            put(files + "/PRUEBA.grd", "grd viejo");
        }
        if (c.linked) {
            ASSERT_TRUE(QFile::link(synced.filePath("PRUEBA.zqe"), dir.filePath("PRUEBA.zqe")));
            ASSERT_TRUE(QFile::link(synced.filePath("PRUEBA.grd"), dir.filePath("PRUEBA.grd")));
        }
        put(dir.filePath("OTRO.grd"), "otro");
        replaceAndDie(dir.path(), c.renames);
        if (c.renames < 0)
            ASSERT_EQ(QDir(dir.path()).entryList({".PRUEBA.zqe.sustitucion.*.kjztmp"}, QDir::Files | QDir::Hidden).size(), 1)
                << everything(dir.path()).join(' ').toStdString();

        StagedFiles::finishInterrupted(dir.path());
        EXPECT_EQ(contents(dir.filePath("PRUEBA.grd")), c.grd);
        EXPECT_EQ(contents(dir.filePath("PRUEBA.zqe")), c.zqe);
        const QStringList pair{"PRUEBA.grd", "PRUEBA.zqe"};
        EXPECT_EQ(everything(dir.path()), *c.grd == '<' ? QStringList{"OTRO.grd"} : QStringList{"OTRO.grd"} + pair);
        if (c.linked) {
            EXPECT_EQ(everything(synced.path()), pair);
            for (const QString &name : pair)
                EXPECT_TRUE(QFileInfo(dir.filePath(name)).isSymLink()) << name.toStdString();
        }
    }
}

TEST(StagedFiles, ARestoredFileKeepsThePermissionsOfTheFileItReplaces)
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const struct
    {
        int before; // -1: no file yet
        int after;
    } cases[] = {
        {0644, 0644},
        {0600, 0600},
        {0664, 0664},
        {0640, 0640},
        {-1, int(0666 & ~mask)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.before);
        QTemporaryDir dir;
        const QString target = dir.filePath("PRUEBA.grd");
        if (c.before >= 0) {
            put(target, "viejo");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.before)), 0);
        }
        StagedFiles files;
        ASSERT_TRUE(files.stage(target, "nuevo", nullptr));
        ASSERT_TRUE(files.commit(nullptr));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 0777), c.after);
        EXPECT_EQ(contents(target), "nuevo");
        EXPECT_EQ(everything(dir.path()), QStringList{"PRUEBA.grd"});
    }
}

} // namespace

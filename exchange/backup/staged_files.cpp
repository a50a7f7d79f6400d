#include "exchange/backup/staged_files.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Not the suffix of a save's temporary file: a save of the same file removes those.
constexpr QLatin1StringView kStagedSuffix(".kjznew");
constexpr QLatin1StringView kKeptSuffix(".kjzold");
constexpr QLatin1StringView kJournalSuffix(".sustitucion");

struct Step
{
    QString target; // the file replaced: a link's file, never the link
    QString temporary;
    QString kept; // where the old target is moved during the commit; empty when there was none
};

enum class Direction { Forward, Back };

// rename(2) replaces the target in one step, which QFile::rename does not.
bool replace(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QFileInfo(to).fileName() + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString journalFor(const QString &target)
{
    const QFileInfo info(target);
    return info.dir().filePath('.' + info.fileName() + kJournalSuffix);
}

// Names relative to the journal's folder, so that a moved program folder still recovers.
bool writeJournal(const QString &journal, Direction direction, const QList<Step> &steps, QString *error)
{
    const QDir dir = QFileInfo(journal).dir();
    const auto relative = [&dir](const QString &path) { return path.isEmpty() ? path : dir.relativeFilePath(path); };
    QJsonArray files;
    for (const Step &s : steps)
        files.append(QJsonObject{{"target", relative(s.target)},
                                 {"temporary", relative(s.temporary)},
                                 {"kept", relative(s.kept)}});
    const QJsonObject root{{"direction", direction == Direction::Forward ? "forward" : "back"}, {"files", files}};
    return writeFileAtomic(journal, QJsonDocument(root).toJson(), error);
}

bool readJournal(const QString &journal, Direction &direction, QList<Step> &steps)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    const QDir dir = QFileInfo(journal).dir();
    const auto absolute = [&dir](const QJsonValue &v) {
        const QString name = v.toString();
        return name.isEmpty() ? name : QDir::cleanPath(dir.filePath(name));
    };
    direction = root.value("direction").toString() == u"back" ? Direction::Back : Direction::Forward;
    for (const QJsonValue &v : root.value("files").toArray()) {
        const QJsonObject o = v.toObject();
        const Step s{absolute(o.value("target")), absolute(o.value("temporary")), absolute(o.value("kept"))};
        if (s.target.isEmpty() || s.temporary.isEmpty())
            return false;
        steps.append(s);
    }
    return !steps.isEmpty();
}

// Puts every staged file that is not yet in place there, then drops the old files.
bool redo(const QList<Step> &steps)
{
    for (const Step &s : steps)
        if (QFileInfo::exists(s.temporary) && !replace(s.temporary, s.target, nullptr))
            return false;
    for (const Step &s : steps)
        if (!s.kept.isEmpty())
            QFile::remove(s.kept);
    return true;
}

// Puts every old file back, removes the targets that had none, drops the staged files.
bool undo(const QList<Step> &steps)
{
    bool ok = true;
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        if (!it->kept.isEmpty()) {
            if (QFileInfo::exists(it->kept))
                ok = replace(it->kept, it->target, nullptr) && ok;
        } else if (!QFileInfo::exists(it->temporary)) {
            QFile::remove(it->target); // it was moved in, and there was no old one
        }
        QFile::remove(it->temporary);
    }
    return ok;
}

void removeLeftovers(const QDir &dir)
{
    removeFilesBeside(dir.path(), kStagedSuffix);
    removeFilesBeside(dir.path(), kKeptSuffix);
    for (const QString &name : dir.entryList({".descarga-*"}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const File &f : m_files)
        QFile::remove(f.temporary);
}

bool StagedFiles::stage(const QString &target, const QByteArray &bytes, QString *error)
{
    // A link (logs kept in a synced folder) stays: the file it names is replaced.
    const QString file = writeTargetOf(target);
    QString why;
    const QString temporary = writeFileBeside(file, bytes, kStagedSuffix, &why);
    if (temporary.isEmpty()) {
        if (error)
            *error = QFileInfo(target).fileName() + ": " + why;
        return false;
    }
    m_files.append({target, file, temporary});
    return true;
}

bool StagedFiles::commit(QString *error)
{
    if (m_files.isEmpty())
        return true;
    QList<Step> steps;
    for (const File &f : m_files) {
        QString kept;
        if (QFileInfo::exists(f.file))
            kept = f.temporary.chopped(kStagedSuffix.size()) + kKeptSuffix;
        steps.append({f.file, f.temporary, kept});
    }
    // Beside the first target as given, where the next start looks for it.
    const QString journal = journalFor(m_files.first().target);
    if (!writeJournal(journal, Direction::Forward, steps, error))
        return false;
    m_files.clear(); // from here on the journal's steps account for every file
    int renames = 0;
    const auto rename = [&](const QString &from, const QString &to) {
        if (!replace(from, to, error))
            return false;
        if (m_renameHook)
            m_renameHook(++renames);
        return true;
    };
    for (const Step &s : steps) {
        if ((!s.kept.isEmpty() && !rename(s.target, s.kept)) || !rename(s.temporary, s.target)) {
            writeJournal(journal, Direction::Back, steps, nullptr);
            if (undo(steps))
                QFile::remove(journal);
            return false;
        }
    }
    redo(steps);
    QFile::remove(journal);
    return true;
}

QStringList StagedFiles::targets() const
{
    QStringList out;
    for (const File &f : m_files)
        out << f.target;
    return out;
}

void StagedFiles::finishInterrupted(const QString &folder)
{
    const QDir dir(folder);
    bool allDone = true;
    for (const QString &name : dir.entryList({"*" + kJournalSuffix}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString journal = dir.filePath(name);
        Direction direction = Direction::Forward;
        QList<Step> steps;
        if (!readJournal(journal, direction, steps)) {
            allDone = false; // written whole or not at all, so not ours: left alone
            continue;
        }
        bool done = direction == Direction::Forward && redo(steps);
        if (!done) {
            writeJournal(journal, Direction::Back, steps, nullptr);
            done = undo(steps);
        }
        if (done)
            QFile::remove(journal);
        allDone = allDone && done;
    }
    // Staged files no journal names are those of a commit that never started.
    if (allDone)
        removeLeftovers(dir);
    // No save runs yet: a temporary file there is one a kill cut short (also a journal's).
    removeKilledSaves(folder);
}

#include "exchange/backup/staged_files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// rename(2) replaces the target in one step, which QFile::rename does not.
bool replace(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QFileInfo(to).fileName() + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const File &f : m_files)
        QFile::remove(f.temporary);
}

bool StagedFiles::stage(const QString &target, const QByteArray &bytes, QString *error)
{
    QTemporaryFile file(target + ".XXXXXX.tmp");
    file.setAutoRemove(false);
    const auto fail = [&] {
        if (error)
            *error = QFileInfo(target).fileName() + ": " + file.errorString();
        file.remove();
        return false;
    };
    if (!file.open())
        return fail();
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail();
    m_files.append({target, file.fileName()});
    return true;
}

bool StagedFiles::commit(QString *error)
{
    struct Done
    {
        QString target;
        QString kept; // the old file, moved aside; empty when there was none
    };
    QList<Done> done;
    const auto rollBack = [&done] {
        for (auto it = done.crbegin(); it != done.crend(); ++it) {
            if (it->kept.isEmpty())
                QFile::remove(it->target);
            else
                replace(it->kept, it->target, nullptr);
        }
    };
    for (const File &f : m_files) {
        Done step{f.target, {}};
        if (QFileInfo::exists(f.target)) {
            step.kept = f.temporary + ".old";
            if (!replace(f.target, step.kept, error)) {
                rollBack();
                return false;
            }
        }
        if (!replace(f.temporary, f.target, error)) {
            if (!step.kept.isEmpty())
                replace(step.kept, f.target, nullptr);
            rollBack();
            return false;
        }
        done.append(step);
    }
    for (const Done &d : done)
        if (!d.kept.isEmpty())
            QFile::remove(d.kept);
    m_files.clear();
    return true;
}

QStringList StagedFiles::targets() const
{
    QStringList out;
    for (const File &f : m_files)
        out << f.target;
    return out;
}

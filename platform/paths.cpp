#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString programFolder()
{
    QString dir = qEnvironmentVariable("KJZ_HOME");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Asked for on every QSO: the folder is made once per place it names, not looked up on disk each time.
    static thread_local QString made;
    if (dir != made && QDir().mkpath(dir))
        made = dir;
    return QDir::cleanPath(dir) + '/';
}

QString programPath(const QString &relative)
{
    QString rel = relative;
    rel.replace('\\', '/');
    return programFolder() + rel;
}

QString shippedDataFolder()
{
    return QCoreApplication::applicationDirPath() + "/data/";
}

void installShippedFiles()
{
    const QString from = shippedDataFolder();
    const QString to = programFolder();
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString target = to + src.mid(from.size());
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(src, target);
    }
}

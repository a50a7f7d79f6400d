#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The disk backup: a ZIP archive of every log book's two files, each under its
// bare name, compressed with Deflate.
namespace backup {

// The archive replaces the file at archivePath only once it was written whole.
bool createArchive(const QString &logsFolder, const QString &archivePath, QString *error);

struct ArchiveEntry
{
    QString name;
    QByteArray bytes;
};

// The entries a restore writes into "logs": those whose name is a bare, safe
// log name ending ".zqe" or ".grd"; every other entry is passed over. False
// (with the reason) when the archive or one of those entries cannot be read.
bool readArchive(const QString &archivePath, QList<ArchiveEntry> &entries, QString *error);

// A name a restore takes: a safe log name with ".zqe" or ".grd", no folder.
bool isRestorableName(const QString &name);

} // namespace backup

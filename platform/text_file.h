#pragma once
#include <QString>
#include <QStringList>

// Line files of the program: Windows-1252 (or UTF-8/UTF-16 with a BOM on read),
// CR LF on write. Writes go to a temporary file renamed over the old one, so a
// failed write leaves the previous file as it was; a temporary file that a
// killed save left behind is removed by the next save of the same file, or at
// start (removeKilledSaves). A symbolic link is written through: the file it
// names is replaced, the link stays.

// Reads every line; false when the file cannot be read.
bool readLines(const QString &path, QStringList &lines, QString *error = nullptr);
QStringList readLines(const QString &path);
// Writes each line followed by CR LF, in Windows-1252; lines whose first bytes
// would read as a byte-order mark are written as UTF-8 behind a real one.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// Writes bytes as they are, atomically.
bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// The file a write to path replaces: symbolic links are followed to the file
// they name, which need not exist yet.
QString writeTargetOf(const QString &path);
// Removes from folder every file that writeFileBeside named with this suffix,
// and those beside the files that folder's symbolic links name: what a killed
// program left. Only while nothing writes there.
void removeFilesBeside(const QString &folder, QLatin1StringView suffix);
// The same for the temporary files of the saves above.
void removeKilledSaves(const QString &folder);
// Writes bytes whole (on disk) into a new file path + ".XXXXXX" + suffix beside
// path, with path's permissions when it exists, the folder's default otherwise.
// The new file's path, or the empty text (with the reason).
QString writeFileBeside(const QString &path, const QByteArray &bytes, QLatin1StringView suffix, QString *error);

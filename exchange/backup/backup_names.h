#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// The names of the backups: on the club's server, stamp + log file name; on
// disk, the archive's default name.
namespace backup {

// The clock the stamps and default names read; tests fix it.
QDateTime now();
void setClock(std::function<QDateTime()> clock); // empty: the real local time again

// "yyyymmdd_hhnn_" of the local time.
QString stamp(const QDateTime &when);

// A name from the server's listing that is a backup: the stamp followed by a
// safe log name ending ".zqe"; the local name (without the stamp) in localName.
bool isBackupListing(const QString &name, QString *localName = nullptr);

// A member name that can name a folder on the server: no separators, no "..",
// no control characters, not empty.
bool isSafeMemberName(const QString &name);

// "CopiaSeguridad_" + local date and time + ".wdq", with "/" and ":" removed
// and blanks made "_".
QString defaultArchiveName(const QDateTime &when);

} // namespace backup

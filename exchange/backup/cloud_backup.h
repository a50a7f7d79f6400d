#pragma once
#include "exchange/backup/staged_files.h"
#include "platform/net/ftp_client.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

// The member's backups on the club's server, each operation one FTP session
// on a worker; the results arrive on the user-interface thread.
namespace backup {

using Cancel = std::shared_ptr<std::atomic_bool>;

// The member's ".zqe" backups, refusing names that are not backups; the
// member's folder is made when "/web/logs" does not list it.
void listBackups(const FtpAccount &account, const QString &member, const Cancel &cancel, QObject *context,
                 std::function<void(bool ok, const QString &error, const QStringList &names)> done);

// The grid file, then the parameters file, each as stamp + its file name.
void uploadLogBook(const FtpAccount &account, const QString &member, const QString &stamp, const QString &gridPath,
                   const QString &parametersPath, const Cancel &cancel, QObject *context,
                   std::function<void(bool ok, const QString &error)> done);

// Both files of the backup (a listed ".zqe" name) staged beside their local
// pair in logsFolder; nothing is staged unless both arrived.
void downloadBackup(const FtpAccount &account, const QString &member, const QString &name, const QString &logsFolder,
                    const Cancel &cancel, QObject *context,
                    std::function<void(bool ok, const QString &error, std::shared_ptr<StagedFiles> files)> done);

// Both files of the backup.
void deleteBackup(const FtpAccount &account, const QString &member, const QString &name, const Cancel &cancel,
                  QObject *context, std::function<void(bool ok, const QString &error)> done);

// The backup's grid file name: the last three characters become "grd".
QString gridNameOf(const QString &name);

} // namespace backup

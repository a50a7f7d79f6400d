/*
 * Runs each backup operation on the club's server (list, upload, download, delete) as one FTP
 * session inside runInBackground. The worker lambda fills shared results: an Outcome, plus names
 * or staged files where the operation has them. The second lambda passes those results to the
 * caller's done callback. Shared pointers let both lambdas reach the same results after the
 * calling function has returned. Every path sits under kBackupRoot and the member's name, and each
 * backup is a pair: the listed name and the grid name that gridNameOf derives from it.
 */
#include "exchange/backup/cloud_backup.h"

#include "exchange/backup/backup_names.h"
#include "exchange/backup/club_server.h"
#include "platform/background.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

namespace {

// For member "XY" this gives "/web/logs/XY", with no trailing slash, so callers add their own.
QString memberFolder(const QString &member)
{
    return QString::fromLatin1(kBackupRoot) + '/' + member;
}

// The member's folder exists once this returns true.
bool enterMemberFolder(FtpClient &ftp, const QString &member)
{
    // The root is listed first, so the folder is made only when the member's name is not among its
    // entries. A failed listing returns false without trying to create anything.
    QStringList names;
    if (!ftp.list(QString::fromLatin1(kBackupRoot), names))
        return false;
    return names.contains(member) || ftp.makeFolder(memberFolder(member));
}

// On failure, error gets "file name: reason" and bytes is left as it was.
bool readFile(const QString &path, QByteArray &bytes, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QFileInfo(path).fileName() + ": " + f.errorString();
        return false;
    }
    bytes = f.readAll();
    return true;
}

// Written by the worker and read by the completion; ok stays false unless every step of the
// operation succeeded.
struct Outcome
{
    bool ok = false;
    QString error;
};

} // namespace

// Drops the last three characters whatever they are, so "a.zqe" becomes "a.grd".
QString gridNameOf(const QString &name)
{
    return name.left(name.size() - 3) + "grd";
}

// The folder is ensured before it is listed. The client's error is copied whatever the result, and
// only entries that isBackupListing accepts reach done.
void listBackups(const FtpAccount &account, const QString &member, const Cancel &cancel, QObject *context,
                 std::function<void(bool, const QString &, const QStringList &)> done)
{
    auto out = std::make_shared<Outcome>();
    auto names = std::make_shared<QStringList>();
    runInBackground(
        context,
        [account, member, cancel, out, names] {
            FtpClient ftp(account, cancel.get());
            QStringList listed;
            out->ok = enterMemberFolder(ftp, member) && ftp.list(memberFolder(member), listed);
            out->error = ftp.error();
            for (const QString &n : listed)
                if (isBackupListing(n))
                    *names << n;
        },
        [out, names, done] { done(out->ok, out->error, *names); });
}

// Both local files are read before any session opens; a read failure returns with ok false and the
// read's message.
void uploadLogBook(const FtpAccount &account, const QString &member, const QString &stamp, const QString &gridPath,
                   const QString &parametersPath, const Cancel &cancel, QObject *context,
                   std::function<void(bool, const QString &)> done)
{
    auto out = std::make_shared<Outcome>();
    runInBackground(
        context,
        [=] {
            QByteArray grid, parameters;
            if (!readFile(gridPath, grid, out->error) || !readFile(parametersPath, parameters, out->error))
                return;
            FtpClient ftp(account, cancel.get());
            // The stamp ends up as a prefix of each file name, not as a subfolder: stamp "S_" with
            // "log.grd" gives "/web/logs/XY/S_log.grd". The grid file goes first, and when it
            // fails the parameters file is not sent.
            const QString folder = memberFolder(member) + '/' + stamp;
            out->ok = enterMemberFolder(ftp, member) && ftp.put(folder + QFileInfo(gridPath).fileName(), grid)
                      && ftp.put(folder + QFileInfo(parametersPath).fileName(), parameters);
            out->error = ftp.error();
        },
        [out, done] { done(out->ok, out->error); });
}

void downloadBackup(const FtpAccount &account, const QString &member, const QString &name, const QString &logsFolder,
                    const Cancel &cancel, QObject *context,
                    std::function<void(bool, const QString &, std::shared_ptr<StagedFiles>)> done)
{
    auto out = std::make_shared<Outcome>();
    auto files = std::make_shared<StagedFiles>();
    QString local;
    // Besides validating the name, isBackupListing yields the local name the pair is staged under.
    if (!isBackupListing(name, &local)) {
        out->error = QString::fromUtf8("nombre de copia no válido");
        // A refused name still answers through runInBackground, so done is never called before
        // this function returns.
        runInBackground(context, [] {}, [out, files, done] { done(false, out->error, files); });
        return;
    }
    runInBackground(
        context,
        [=] {
            FtpClient ftp(account, cancel.get());
            QByteArray parameters, grid;
            const QString folder = memberFolder(member) + '/';
            // Both files are held in memory before anything is staged, so a failed get stages
            // nothing.
            if (!ftp.get(folder + name, parameters) || !ftp.get(folder + gridNameOf(name), grid)) {
                out->error = ftp.error();
                return;
            }
            const QDir logs(logsFolder);
            // The grid is staged only after the parameters file staged without error.
            out->ok = files->stage(logs.filePath(local), parameters, &out->error)
                      && files->stage(logs.filePath(gridNameOf(local)), grid, &out->error);
        },
        [out, files, done] { done(out->ok, out->error, files); });
}

// Removes the listed name, then its grid file; if the first removal fails the grid file stays.
void deleteBackup(const FtpAccount &account, const QString &member, const QString &name, const Cancel &cancel,
                  QObject *context, std::function<void(bool, const QString &)> done)
{
    auto out = std::make_shared<Outcome>();
    runInBackground(
        context,
        [=] {
            FtpClient ftp(account, cancel.get());
            const QString folder = memberFolder(member) + '/';
            out->ok = ftp.remove(folder + name) && ftp.remove(folder + gridNameOf(name));
            out->error = ftp.error();
        },
        [out, done] { done(out->ok, out->error); });
}

} // namespace backup

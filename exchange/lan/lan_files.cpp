#include "exchange/lan/lan_files.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool logBookName(const QFileInfo &f)
{
    const QString suffix = f.suffix().toLower();
    return !f.fileName().startsWith(u'.') && (suffix == u"grd" || suffix == u"zqe");
}

bool offered(const QFileInfo &f)
{
    if (!f.isFile() || f.isHidden() || !logBookName(f))
        return false;
    // A link is a log book kept elsewhere (a synced folder) only when it names a log-book file.
    return !f.isSymLink() || logBookName(QFileInfo(writeTargetOf(f.filePath())));
}

} // namespace

QList<FtpServer::Entry> lanListing(const QString &logsDir)
{
    QList<FtpServer::Entry> out;
    const QFileInfoList files = QDir(logsDir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : files)
        if (offered(f))
            out.push_back({f.fileName(), f.size(), f.lastModified()});
    return out;
}

QString lanFileFor(const QString &requested, const QString &logsDir, const QString &programDir)
{
    QString name = requested;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1).trimmed();
    if (name.isEmpty() || name == u"." || name == u".." || name.startsWith(u'.'))
        return QString();
    if (name.compare(u"diplomas.kjz", Qt::CaseInsensitive) == 0) {
        const QFileInfo f(QDir(programDir).filePath("diplomas.kjz"));
        return f.isFile() && !f.isSymLink() ? f.filePath() : QString();
    }
    const QFileInfo f(QDir(logsDir).filePath(name));
    return offered(f) ? f.filePath() : QString();
}

FtpServer::Setup lanFileServer(const QString &user, const QString &password, const QString &logsDir,
                               const QString &programDir)
{
    FtpServer::Setup s;
    s.user = user;
    s.password = password;
    s.list = [logsDir] { return lanListing(logsDir); };
    s.resolve = [logsDir, programDir](const QString &name) { return lanFileFor(name, logsDir, programDir); };
    return s;
}

#include "exchange/lan/log_download.h"

#include "core/grid/grid_file.h"
#include "core/logbook/log_book_file.h"
#include "exchange/backup/staged_files.h"
#include "exchange/lan/lan_account.h"
#include "platform/net/ftp_get.h"
#include "platform/text_decode.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

QString compruebaParametros(const QByteArray &bytes)
{
    const QStringList lines = splitLines(decodeText(bytes));
    bool ok = false;
    const int operators = lines.value(logbook::kLineOperatorCount).trimmed().toInt(&ok);
    if (!ok || operators < 0 || operators > logbook::kMaxOperators)
        return QString::fromUtf8("el fichero de parámetros recibido no es válido");
    return QString();
}

} // namespace

QString descargaLogDelMaster(const QString &host, quint16 port, const LanAccount &account, const QString &name,
                             const QString &logsDir, const std::atomic_bool *cancel)
{
    const QDir dir(logsDir);
    const QString grd = name + ".grd", zqe = name + ".zqe";
    QByteArray grid, parameters;
    QString error;
    FtpGet request{host, port, account.user, account.password, grd};
    request.cancel = cancel;
    if (!ftpGet(request, grid, &error))
        return error;
    request.fileName = zqe;
    if (!ftpGet(request, parameters, &error))
        return error;

    GridFileData decoded;
    if (!decodeGridFile(grid, decoded, &error))
        return grd + ": " + error;
    if (QString e = compruebaParametros(parameters); !e.isEmpty())
        return zqe + ": " + e;
    // Both arrive whole beside their places and replace the pair together, also across a kill.
    StagedFiles pair;
    if (!pair.stage(dir.filePath(zqe), parameters, &error) || !pair.stage(dir.filePath(grd), grid, &error))
        return error;

    // The local pair of that name is kept whole before it is replaced.
    const QString localGrd = dir.filePath(grd), localZqe = dir.filePath(zqe);
    if (QFile::exists(localGrd) || QFile::exists(localZqe)) {
        const QString kept = dir.filePath("reemplazados");
        const QString second = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
        const auto keptName = [&](const QString &f, const QString &stamp) {
            return QDir(kept).filePath(QFileInfo(f).completeBaseName() + "-" + stamp + "." + QFileInfo(f).suffix());
        };
        // A second download within the same second must not meet the first one's copies.
        QString stamp = second;
        for (int n = 2; QFile::exists(keptName(grd, stamp)) || QFile::exists(keptName(zqe, stamp)); ++n)
            stamp = second + "-" + QString::number(n);
        QDir().mkpath(kept);
        for (const QString &f : {grd, zqe}) {
            const QString from = dir.filePath(f);
            const QString to = keptName(f, stamp);
            if (QFile::exists(from) && !QFile::copy(from, to))
                return QString::fromUtf8("no se puede guardar la copia de ") + f;
        }
    }
    if (!pair.commit(&error))
        return QString::fromUtf8("no se pueden sustituir los ficheros del log: ") + error;
    return QString();
}

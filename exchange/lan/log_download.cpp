#include "exchange/lan/log_download.h"

#include "core/grid/grid_file.h"
#include "core/logbook/log_book_file.h"
#include "exchange/lan/lan_account.h"
#include "platform/net/ftp_get.h"
#include "platform/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <QFile>

namespace {

// Written whole under a hidden name beside its final place.
QString escribeOculto(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return f.errorString();
    f.close();
    return QString();
}

QString compruebaParametros(const QString &path)
{
    QStringList lines;
    QString error;
    if (!readLines(path, lines, &error))
        return error;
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
    const QString tmpGrd = dir.filePath(".descarga-" + grd), tmpZqe = dir.filePath(".descarga-" + zqe);
    const auto limpia = [&] {
        QFile::remove(tmpGrd);
        QFile::remove(tmpZqe);
    };
    if (QString e = escribeOculto(tmpGrd, grid); !e.isEmpty()) {
        limpia();
        return e;
    }
    if (QString e = escribeOculto(tmpZqe, parameters); !e.isEmpty()) {
        limpia();
        return e;
    }
    if (QString e = compruebaParametros(tmpZqe); !e.isEmpty()) {
        limpia();
        return zqe + ": " + e;
    }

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
            if (QFile::exists(from) && !QFile::copy(from, to)) {
                limpia();
                return QString::fromUtf8("no se puede guardar la copia de ") + f;
            }
        }
    }
    if (::rename(QFile::encodeName(tmpZqe).constData(), QFile::encodeName(localZqe).constData()) != 0
        || ::rename(QFile::encodeName(tmpGrd).constData(), QFile::encodeName(localGrd).constData()) != 0) {
        limpia();
        return QString::fromUtf8("no se pueden sustituir los ficheros del log");
    }
    return QString();
}

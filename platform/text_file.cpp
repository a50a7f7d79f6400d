#include "platform/text_file.h"
#include "platform/text_decode.h"

#include <QFile>
#include <QSaveFile>

bool readLines(const QString &path, QStringList &lines, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A read that fails part way must not pass for a short file.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = splitLines(decodeText(bytes));
    return true;
}

QStringList readLines(const QString &path)
{
    QStringList lines;
    readLines(path, lines);
    return lines;
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    // Unbuffered: a short write (a full disk) shows in write()'s count; a
    // buffered flush at commit would let it pass and install a cut file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    bytes.reserve(size);
    for (const QString &l : lines) {
        bytes += encodeCp1252(l);
        bytes += "\r\n";
    }
    return writeFileAtomic(path, bytes, error);
}

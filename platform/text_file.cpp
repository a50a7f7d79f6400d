#include "platform/text_file.h"
#include "platform/text_decode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// A save writes "<file>.XXXXXX.kjztmp" and renames it over the file. A save
// killed half way leaves it behind; the next save of the file removes it.
constexpr QLatin1StringView kTempSuffix(".kjztmp");
constexpr int kTempRandomChars = 6;

QString tempPathFor(const QString &path, QLatin1StringView suffix)
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString random;
    for (int i = 0; i < kTempRandomChars; ++i)
        random += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return path + '.' + random + suffix;
}

// NAME + ".XXXXXX" + suffix, as writeFileBeside names its files; any NAME
// when file is empty.
bool isNameBeside(QStringView name, QStringView file, QLatin1StringView suffix)
{
    const qsizetype base = name.size() - suffix.size() - 1 - kTempRandomChars;
    if (base <= 0 || !name.endsWith(suffix) || name[base] != u'.' || (!file.isEmpty() && name.left(base) != file))
        return false;
    const QStringView random = name.sliced(base + 1, kTempRandomChars);
    return std::all_of(random.begin(), random.end(),
                       [](QChar c) { return c.unicode() < 0x80 && (c.isDigit() || c.isLetter()); });
}

void removeBeside(const QDir &dir, QStringView file, QLatin1StringView suffix)
{
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isNameBeside(name, file, suffix))
            QFile::remove(dir.filePath(name));
}

void removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    removeBeside(info.absoluteDir(), info.fileName(), kTempSuffix);
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The first bytes of a UTF-8 or UTF-16 file.
bool startsWithByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

} // namespace

bool readLines(const QString &path, QStringList &lines, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(error, f.errorString());
    const QByteArray bytes = f.readAll();
    // A read that fails part way must not pass for a short file.
    if (f.error() != QFileDevice::NoError)
        return fail(error, f.errorString());
    lines = splitLines(decodeText(bytes));
    return true;
}

QStringList readLines(const QString &path)
{
    QStringList lines;
    readLines(path, lines);
    return lines;
}

QString writeFileBeside(const QString &path, const QByteArray &bytes, QLatin1StringView suffix, QString *error)
{
    QFile f;
    for (int attempt = 0; attempt < 10 && !f.isOpen(); ++attempt) {
        f.setFileName(tempPathFor(path, suffix));
        // A new file gets the folder's default permissions; a replacement keeps the old file's.
        f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!f.isOpen()) {
        fail(error, f.errorString());
        return QString();
    }
    const auto abandon = [&f, error](const QString &why) {
        f.close();
        f.remove();
        fail(error, why);
        return QString();
    };
    if (QFileInfo::exists(path))
        f.setPermissions(QFile::permissions(path));
    if (f.write(bytes) != bytes.size() || !f.flush())
        return abandon(f.errorString());
    if (::fsync(f.handle()) != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(errno)));
    f.close();
    if (f.error() != QFileDevice::NoError)
        return abandon(f.errorString());
    return f.fileName();
}

QString writeTargetOf(const QString &path)
{
    QString target = path;
    // No more links than the system follows in one path.
    for (int links = 0; links < 40; ++links) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

void removeFilesBeside(const QString &folder, QLatin1StringView suffix)
{
    const QDir dir(folder);
    removeBeside(dir, {}, suffix);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink())
            continue;
        const QFileInfo target(writeTargetOf(entry.filePath()));
        removeBeside(target.absoluteDir(), target.fileName(), suffix);
    }
}

void removeKilledSaves(const QString &folder)
{
    removeFilesBeside(folder, kTempSuffix);
}

bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error)
{
    // A link is followed, so the file it names is the one replaced.
    const QString target = writeTargetOf(path);
    removeLeftovers(target);
    const QString temporary = writeFileBeside(target, bytes, kTempSuffix, error);
    if (temporary.isEmpty())
        return false;
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return fail(error, why);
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
    // Text whose first bytes would read as a byte-order mark ("ï»¿", "ÿþ",
    // "þÿ") is written as UTF-8 behind a real one, so it reads back the same.
    if (startsWithByteOrderMark(bytes))
        bytes = "\xEF\xBB\xBF" + decodeCp1252(bytes).toUtf8();
    return writeFileAtomic(path, bytes, error);
}

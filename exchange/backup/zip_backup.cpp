#include "exchange/backup/zip_backup.h"

#include "core/logbook/log_book_file.h"

#include <QDir>
#include <QFile>
#include <zip.h>

namespace backup {

namespace {

// An entry larger than this is no log book file.
constexpr zip_uint64_t kMaxEntry = zip_uint64_t(1) << 30;

QString zipError(zip_error_t *e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString openError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = zipError(&e);
    zip_error_fini(&e);
    return text;
}

} // namespace

bool isRestorableName(const QString &name)
{
    if (!name.endsWith(QLatin1String(".zqe"), Qt::CaseInsensitive)
        && !name.endsWith(QLatin1String(".grd"), Qt::CaseInsensitive))
        return false;
    return logbook::isSafeLogName(name) && logbook::isSafeLogName(name.left(name.size() - 4));
}

bool createArchive(const QString &logsFolder, const QString &archivePath, QString *error)
{
    const QStringList names = QDir(logsFolder).entryList({"*.zqe", "*.grd"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        if (error)
            *error = QString::fromUtf8("no hay libros de guardia que guardar");
        return false;
    }
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        if (error)
            *error = openError(code);
        return false;
    }
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(QDir(logsFolder).filePath(name));
        zip_source_t *source = zip_source_file(zip, path.constData(), 0, -1);
        const QByteArray entry = name.toUtf8();
        zip_int64_t index = source ? zip_file_add(zip, entry.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            if (error)
                *error = name + ": " + zipError(zip_get_error(zip));
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // libzip writes a temporary file and renames it over the old archive here.
    if (zip_close(zip) != 0) {
        if (error)
            *error = zipError(zip_get_error(zip));
        zip_discard(zip);
        return false;
    }
    return true;
}

bool readArchive(const QString &archivePath, QList<ArchiveEntry> &entries, QString *error)
{
    entries.clear();
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        if (error)
            *error = openError(code);
        return false;
    }
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        zip_discard(zip);
        entries.clear();
        return false;
    };
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (!isRestorableName(name))
            continue;
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntry)
            return fail(name + QString::fromUtf8(": tamaño no válido"));
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file)
            return fail(name + ": " + zipError(zip_get_error(zip)));
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = st.size ? zip_fread(file, bytes.data(), st.size) : 0;
        // Reading to the end checks the entry's CRC.
        char probe;
        const bool whole = got == zip_int64_t(st.size) && zip_fread(file, &probe, 1) == 0;
        const QString why = whole ? QString() : name + ": " + zipError(zip_file_get_error(file));
        zip_fclose(file);
        if (!whole)
            return fail(why);
        entries.append({name, bytes});
    }
    zip_discard(zip);
    return true;
}

} // namespace backup

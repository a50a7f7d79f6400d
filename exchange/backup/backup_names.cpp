#include "exchange/backup/backup_names.h"

#include "core/logbook/log_book_file.h"
#include "platform/system_dates.h"

#include <QRegularExpression>

namespace backup {

namespace {
std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> c;
    return c;
}
} // namespace

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMdd_HHmm_"));
}

bool isBackupListing(const QString &name, QString *localName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}_\\d{4}_(.+\\.zqe)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    const QString local = m.captured(1);
    if (!logbook::isSafeLogName(local.left(local.size() - 4)) || !logbook::isSafeLogName(local))
        return false;
    if (localName)
        *localName = local;
    return true;
}

bool isSafeMemberName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString defaultArchiveName(const QDateTime &when)
{
    QString text = systemShortDate(when.date()) + u' ' + when.time().toString(u"HH:mm:ss");
    text.remove(u'/').remove(u':').replace(u' ', u'_');
    return "CopiaSeguridad_" + text + ".wdq";
}

} // namespace backup

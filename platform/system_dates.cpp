/*
 * Both functions share one Spain-Spanish locale built on first use. The H form leaves the hour
 * unpadded, so nine hours, five minutes and seven seconds give "9:05:07".
 */
#include "platform/system_dates.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace {
const QLocale &spanish()
{
    static const QLocale locale(QLocale::Spanish, QLocale::Spain);
    return locale;
}
} // namespace

QString systemShortDate(const QDate &date)
{
    return spanish().toString(date, QStringLiteral("dd/MM/yyyy"));
}

QString systemLongTime(const QTime &time)
{
    return spanish().toString(time, QStringLiteral("H:mm:ss"));
}

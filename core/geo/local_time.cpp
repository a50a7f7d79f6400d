#include "core/geo/local_time.h"

#include "core/geo/decimal_text.h"

#include <QDateTime>

std::optional<QString> HoraLocalDX(const QString &huso, const QTime &utcNow)
{
    const auto offset = parseDecimal(huso);
    if (!offset)
        return std::nullopt;
    double hour = utcNow.hour() + roundHalfEven(*offset);
    if (hour < 0)
        hour += 24;
    if (hour > 23)
        hour -= 24;
    const auto twoDigits = [](const QString &s) { return s.size() < 2 ? u'0' + s : s; };
    return twoDigits(QString::number(hour, 'f', 0)) + u':'
           + twoDigits(QString::number(utcNow.minute()));
}

std::optional<QString> HoraLocalDX(const QString &huso)
{
    return HoraLocalDX(huso, QDateTime::currentDateTimeUtc().time());
}

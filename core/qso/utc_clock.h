#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// Current UTC time "hh:mm" and date "yyyy/mm/dd" from the system clock.
QString HoraUTC();
QString FechaUTC();
QString HoraUTC(const QDateTime &utc);
QString FechaUTC(const QDateTime &utc);

// The QSO's moment (UTC) from a date text "yyyy/mm/dd" and a time text "hh:nn",
// read at their fixed places (year 1-4, month 6-7, day 9-10; hour 1-2, minute 4-5);
// nothing when they do not form a real date and time.
std::optional<QDateTime> momentoQso(const QString &fecha, const QString &hora);

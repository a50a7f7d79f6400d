#pragma once
#include <QString>
#include <QTime>
#include <optional>

// Local time "hh:nn" at a station whose UTC offset (hours, east positive) is
// huso: the offset is rounded to a whole hour, halves to even, and moves only
// the hour. Nothing when huso is not a number.
std::optional<QString> HoraLocalDX(const QString &huso, const QTime &utcNow);
std::optional<QString> HoraLocalDX(const QString &huso);

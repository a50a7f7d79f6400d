#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// An ADIF date: exactly 8 digits yyyymmdd forming a real date.
std::optional<QDate> readAdifDate(const QString &text);
// An ADIF time: exactly 4 (hhmm) or 6 (hhmmss) digits forming a real time.
std::optional<QTime> readAdifTime(const QString &text);

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// Columns 19 (name) to 26 (QSL info) of a log row, which the callbooks fill.
inline constexpr int kFirstCallbookColumn = 19;
inline constexpr int kCallbookColumns = 8;
inline constexpr int kLocatorColumn = 24;
// A reply's values for those columns, cleaned and upper-cased but for the QSL
// route ("LoTW+Bureau+eQSL"); empty where it gives none.
using CallbookValues = std::array<QString, kCallbookColumns>;

enum class Callbook { Qrz, HamQth };

CallbookValues callbookValues(Callbook service, const QByteArray &reply);
// The texts of the first elements with these tags, cleaned and upper-cased as cells are.
QStringList callbookTexts(const QByteArray &reply, const QStringList &tags);
// The error text of a reply, empty when it has none.
QString callbookError(const QByteArray &reply);
// The error a fresh login mends.
bool isSessionError(Callbook service, const QString &error);
// The reply describes a call.
bool hasCallRecord(Callbook service, const QByteArray &reply);

// When a value of a reply goes into its cell. Replace also empties the cell
// where the reply gives nothing.
enum class Fill { Never, EmptyOnly, Always, Replace };
using FillRule = std::array<Fill, kCallbookColumns>;
FillRule automaticRule(Callbook service);
FillRule singleServiceRule(Callbook service);
FillRule bulkRule(Callbook service);

// The cells (columns 19 to 26) after writing the values by the rule.
QStringList filledCells(QStringList cells, const CallbookValues &values, const FillRule &rule);

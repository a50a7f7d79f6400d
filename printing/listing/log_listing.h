#pragma once
#include "platform/grid_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextDocument;

// The listing is laid out in hundredths of a millimetre.
constexpr int kListingUnitsPerMm = 100;
// A4 portrait with 10 mm margins, in those units.
constexpr qreal kListingPaperWidth = 21000;
constexpr qreal kListingPaperHeight = 29700;
constexpr qreal kListingMargin = 1000;

// The six heading lines: title, reference, export time, rule, column titles, rule.
QStringList listingHeading(const QString &callsign, const QString &logName, const QDateTime &now);
// One QSO row of the log grid as its listing line.
QString listingLine(const GridModel::Snapshot &grid, int row);
// The heading, then one line per QSO row (rows 1 to RowCount - 2), as rich
// text in "Courier", not yet laid out, so any thread may build it. progress
// hears 0 to 100.
std::unique_ptr<QTextDocument> buildListing(const QStringList &heading, const GridModel::Snapshot &grid,
                                            const std::function<void(int)> &progress = {});

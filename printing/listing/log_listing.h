#pragma once
#include "platform/grid_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QTextDocument;

// The listing is laid out in tenths of a millimetre: in hundredths, the text
// layout's fixed-point coordinates would overflow past some 80 000 lines.
constexpr int kListingUnitsPerMm = 10;
// A4 portrait with 10 mm margins, in those units.
constexpr qreal kListingPaperWidth = 2100;
constexpr qreal kListingPaperHeight = 2970;
constexpr qreal kListingMargin = 100;

// The six heading lines: title, reference, export time, rule, column titles, rule.
QStringList listingHeading(const QString &callsign, const QString &logName, const QDateTime &now);
// One QSO row of the log grid as its listing line.
QString listingLine(const GridModel::Snapshot &grid, int row);
// A document laid out for the listing's pages, holding the heading lines in
// their colours, sizes and weight, in "Courier".
std::unique_ptr<QTextDocument> listingDocument(const QStringList &heading);
// Lays the document out for the pages between the margins (again only when they changed).
void setListingPage(QTextDocument *doc);
// Appends the lines of grid rows first to last; what was laid out before stays.
void appendListingLines(QTextDocument *doc, const GridModel::Snapshot &grid, int first, int last);

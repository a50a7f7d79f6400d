#include "printing/listing/log_listing.h"

#include "platform/page_document.h"
#include "platform/system_dates.h"
#include "printing/listing/padding.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace {

struct Field
{
    int column;
    int width;
};
// Callsign, date, time, mode, band, sent report, operator.
constexpr Field kFields[] = {{1, 20}, {3, 12}, {2, 8}, {5, 10}, {4, 10}, {6, 5}, {12, 15}};

QTextCharFormat lineFormat(int points, bool bold, const QColor &color)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Courier")});
    // Asked with the fixed-pitch hint, so whatever stands in for it is monospaced too.
    f.setFontFixedPitch(true);
    f.setFontStyleHint(QFont::TypeWriter);
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setForeground(color);
    return f;
}

} // namespace

QStringList listingHeading(const QString &callsign, const QString &logName, const QDateTime &now)
{
    const QString rule(88, QLatin1Char('-'));
    return {
        "Libro de Guardia de " + callsign,
        "Referencia: " + logName,
        "Exportado : " + systemShortDate(now.date()) + ' ' + systemLongTime(now.time()) + " por KJZ Desktop",
        rule,
        RellenaEspacios("INDICAT.", 20) + RellenaEspacios("FECHA", 12) + RellenaEspacios("UTC", 8)
            + RellenaEspacios("MODO", 10) + RellenaEspacios("BANDA", 10) + RellenaEspacios("RST", 5)
            + RellenaEspacios("OPERADOR", 15),
        rule,
    };
}

QString listingLine(const GridModel::Snapshot &grid, int row)
{
    QString line;
    line.reserve(96);
    for (const Field &f : kFields)
        line += RellenaEspacios(grid.CellView(f.column, row).toString(), f.width);
    return line;
}

void setListingPage(QTextDocument *doc)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QPaintDevice *device = PageDocument::layoutDevice(kListingUnitsPerMm);
    if (layout->paintDevice() != device)
        layout->setPaintDevice(device);
    // Setting the page size lays the whole text out again: only when it differs.
    const QSizeF page(kListingPaperWidth - 2 * kListingMargin, kListingPaperHeight - 2 * kListingMargin);
    if (doc->pageSize() != page)
        doc->setPageSize(page);
}

std::unique_ptr<QTextDocument> listingDocument(const QStringList &heading)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    QFont base(QStringLiteral("Courier"), 10);
    base.setStyleHint(QFont::TypeWriter);
    base.setFixedPitch(true);
    doc->setDefaultFont(base);
    setListingPage(doc.get());
    const QColor grey(88, 88, 88);
    QTextCursor cursor(doc.get());
    for (int i = 0; i < heading.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(heading[i], i == 0 ? lineFormat(13, true, grey) : lineFormat(10, false, i < 3 ? grey : Qt::black));
    }
    return doc;
}

void appendListingLines(QTextDocument *doc, const GridModel::Snapshot &grid, int first, int last)
{
    if (last < first)
        return;
    // The QSO lines share one format: one insertion, a line break per block.
    QString body;
    body.reserve(qsizetype(last - first + 1) * 90);
    for (int r = first; r <= last; ++r) {
        body += QLatin1Char('\n');
        body += listingLine(grid, r);
    }
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(body, lineFormat(10, false, Qt::black));
}

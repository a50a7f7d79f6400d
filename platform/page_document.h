#pragma once
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;

// The pages of a print preview, measured in a fixed unit (10 units per mm for
// tenths, 100 for hundredths of a millimetre). Every page is kept as what was
// drawn on it, so the preview and the printer receive the same page.
class PageDocument
{
public:
    explicit PageDocument(int unitsPerMm = 10);

    int unitsPerMm() const { return m_unitsPerMm; }
    void setPaperSize(const QSizeF &units) { m_paper = units; }
    QSizeF paperSize() const { return m_paper; }

    // Starting a document clears earlier pages and adds the first.
    void beginDoc();
    void newPage();
    void clear() { m_pages.clear(); }
    int pageCount() const { return int(m_pages.size()); }

    // A paint device whose pixels are this document's units: text laid out on
    // it has its own point sizes on paper.
    static QPaintDevice *layoutDevice(int unitsPerMm);

    // On the last page. A picture is drawn at its own size, its pixels taken at
    // the screen's logical density.
    void drawImage(const QPointF &topLeft, const QImage &image);
    // Rich text laid out on layoutDevice(): the part of the document from
    // docTop down is drawn at rect's top-left and clipped to clip.
    void drawRichText(const QRectF &rect, const QRectF &clip, std::shared_ptr<const QTextDocument> doc,
                      qreal docTop = 0);
    void drawOutline(const QRectF &rect);

    // Size in units of a picture drawn at its own size.
    QSizeF imageSize(const QImage &image) const;
    // Paints one page (from 0) on white paper filling target.
    void paintPage(QPainter &painter, int page, const QRectF &target) const;
    // Every page on the printer, on this paper, under the job title.
    bool print(QPrinter *printer, const QString &jobTitle, QString *error = nullptr) const;

private:
    struct Item
    {
        enum Kind { Image, Text, Outline } kind;
        QRectF rect;
        QRectF clip;
        QImage image;
        std::shared_ptr<const QTextDocument> doc;
        qreal docTop = 0;
    };
    void paintItem(QPainter &painter, const Item &item) const;

    int m_unitsPerMm;
    QSizeF m_paper{2100, 2970};
    std::vector<std::vector<Item>> m_pages;
};

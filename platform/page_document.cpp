#include "platform/page_document.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <map>

PageDocument::PageDocument(int unitsPerMm) : m_unitsPerMm(unitsPerMm) {}

void PageDocument::beginDoc()
{
    m_pages.clear();
    m_pages.emplace_back();
}

void PageDocument::newPage()
{
    m_pages.emplace_back();
}

QPaintDevice *PageDocument::layoutDevice(int unitsPerMm)
{
    // One image per unit, kept for the program's life: documents keep a pointer to it.
    static std::map<int, QImage> devices;
    auto it = devices.find(unitsPerMm);
    if (it == devices.end()) {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(unitsPerMm * 1000);
        image.setDotsPerMeterY(unitsPerMm * 1000);
        it = devices.emplace(unitsPerMm, image).first;
    }
    return &it->second;
}

QSizeF PageDocument::imageSize(const QImage &image) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen && screen->logicalDotsPerInch() > 0 ? screen->logicalDotsPerInch() : 96.0;
    const qreal unitsPerPixel = 25.4 * m_unitsPerMm / dpi;
    return {image.width() * unitsPerPixel, image.height() * unitsPerPixel};
}

void PageDocument::drawImage(const QPointF &topLeft, const QImage &image)
{
    if (m_pages.empty() || image.isNull())
        return;
    Item item{Item::Image, QRectF(topLeft, imageSize(image)), {}, image, nullptr, 0};
    m_pages.back().push_back(std::move(item));
}

void PageDocument::drawRichText(const QRectF &rect, const QRectF &clip, std::shared_ptr<const QTextDocument> doc,
                                qreal docTop)
{
    if (m_pages.empty() || !doc)
        return;
    m_pages.back().push_back({Item::Text, rect, clip, {}, std::move(doc), docTop});
}

void PageDocument::drawOutline(const QRectF &rect)
{
    if (m_pages.empty())
        return;
    m_pages.back().push_back({Item::Outline, rect, {}, {}, nullptr, 0});
}

void PageDocument::paintItem(QPainter &painter, const Item &item) const
{
    switch (item.kind) {
    case Item::Image:
        painter.drawImage(item.rect, item.image);
        break;
    case Item::Outline:
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(item.rect);
        break;
    case Item::Text: {
        painter.save();
        painter.setClipRect(item.clip, Qt::IntersectClip);
        painter.translate(item.rect.left(), item.rect.top() - item.docTop);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        // The layout draws every block that touches the clip: a block that starts just
        // below it belongs to the next page and must not be drawn on this one as well.
        context.clip = item.clip.translated(-item.rect.left(), item.docTop - item.rect.top()).adjusted(0, 0, 0, -1);
        item.doc->documentLayout()->draw(&painter, context);
        painter.restore();
        break;
    }
    }
}

void PageDocument::paintPage(QPainter &painter, int page, const QRectF &target) const
{
    if (page < 0 || page >= pageCount() || m_paper.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_paper.width(), target.height() / m_paper.height());
    painter.fillRect(QRectF(QPointF(0, 0), m_paper), Qt::white);
    painter.setClipRect(QRectF(QPointF(0, 0), m_paper));
    for (const Item &item : m_pages[size_t(page)])
        paintItem(painter, item);
    painter.restore();
}

bool PageDocument::print(QPrinter *printer, const QString &jobTitle, QString *error) const
{
    const QSizeF mm(m_paper.width() / m_unitsPerMm, m_paper.height() / m_unitsPerMm);
    printer->setDocName(jobTitle);
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(printer)) {
        if (error)
            *error = QString::fromUtf8("no se puede empezar a imprimir");
        return false;
    }
    const qreal devicePerUnit = printer->resolution() / (25.4 * m_unitsPerMm);
    const QRectF target(0, 0, m_paper.width() * devicePerUnit, m_paper.height() * devicePerUnit);
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !printer->newPage()) {
            if (error)
                *error = QString::fromUtf8("la impresora no acepta otra página");
            painter.end();
            return false;
        }
        paintPage(painter, i, target);
    }
    if (!painter.end()) {
        if (error)
            *error = QString::fromUtf8("la impresión no ha terminado bien");
        return false;
    }
    return true;
}

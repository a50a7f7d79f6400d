#pragma once
#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>

// Paints a string grid's cells: a plain cell (not current, one line of text,
// selected or not) is drawn directly from the grid's packed text, asking the
// grid's cell style only when it has one; other cells go through the style as
// any item view's do. A viewport of some 700 cells repaints in a fraction of
// the time the full style path takes, with the same look.
class GridCellPainter : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // A cell's text measured and shaped once for the grid's font: each add
    // repaints rows whose texts were painted before (the row that loses the
    // selection, the bands, the reports), and shaping is most of a cell's paint.
    struct ShapedText
    {
        qreal width = 0;  // of the whole text
        int cutTo = -1;   // the width the shown text is cut short to; -1 = whole
        Qt::TextElideMode cutMode = Qt::ElideNone;
        QTextLayout shown; // one line, as the style lays it out
    };
    const ShapedText &shaped(const QString &text, const QFont &font, int width, Qt::TextElideMode mode) const;

    mutable QCache<QString, ShapedText> m_shaped{2000};
    mutable QFont m_font;
    mutable int m_lineHeight = -1; // -1 until a paint has measured m_font
};

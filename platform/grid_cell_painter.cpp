#include "platform/grid_cell_painter.h"

#include "platform/grid_model.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// As the style lays a non-wrapping line out (left to right, left aligned).
void layOutLine(QTextLayout &layout, const QString &text, const QFont &font, int width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine().setLineWidth(width);
    layout.endLayout();
}
} // namespace

const GridCellPainter::ShapedText &GridCellPainter::shaped(const QString &text, const QFont &font, int width,
                                                           Qt::TextElideMode mode) const
{
    if (m_lineHeight < 0 || font != m_font) {
        m_shaped.clear();
        m_font = font;
        const QFontMetricsF metrics(font);
        m_lineHeight = int(std::ceil(metrics.ascent() + metrics.descent()));
    }
    ShapedText *s = m_shaped.object(text);
    const bool known = s;
    if (!known) {
        s = new ShapedText;
        s->width = QFontMetricsF(font).horizontalAdvance(text);
        m_shaped.insert(text, s);
    }
    // Left aligned, a line that fits draws the same in any width: only a cut-short text depends on it.
    const bool fits = s->width <= width;
    if (known && (fits ? s->cutTo == -1 : s->cutTo == width && s->cutMode == mode))
        return *s;
    s->cutTo = fits ? -1 : width;
    s->cutMode = mode;
    layOutLine(s->shown, fits ? text : QFontMetricsF(font).elidedText(text, mode, width), font, width);
    return *s;
}

void GridCellPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *grid = qobject_cast<const GridModel *>(index.model());
    const bool plain = grid && !grid->cellStyle && !(option.state & QStyle::State_HasFocus)
                       && (option.showDecorationSelected || !(option.state & QStyle::State_Selected))
                       && option.direction == Qt::LeftToRight
                       && option.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter);
    const QStringView text = plain ? grid->CellView(index.column(), index.row() + grid->FixedRows()) : QStringView();
    // The style path shows a line break as a line of its own.
    const auto breaksLine = [](QChar c) {
        return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (!plain || std::any_of(text.begin(), text.end(), breaksLine)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    // A selected cell is filled whole, as the style fills a table's selected items.
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    if (text.isEmpty())
        return;

    // As the style lays one line out: left in the text rectangle, its line box centred.
    const QWidget *view = option.widget;
    const QStyle *style = view ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const ShapedText &s = shaped(text.toString(), option.font, textRect.width(), option.textElideMode);
    const int top = textRect.top() + (textRect.height() - m_lineHeight) / 2;

    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    s.shown.draw(painter, QPointF(textRect.left(), top));
    painter->restore();
}

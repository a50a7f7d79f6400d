#include "platform/grid_cell_painter.h"

#include "platform/grid_model.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

void GridCellPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *grid = qobject_cast<const GridModel *>(index.model());
    const bool plain = grid && !grid->cellStyle && !(option.state & QStyle::State_HasFocus)
                       && (option.showDecorationSelected || !(option.state & QStyle::State_Selected))
                       && option.direction == Qt::LeftToRight
                       && option.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter);
    const QStringView text = plain ? grid->CellView(index.column(), index.row() + grid->FixedRows()) : QStringView();
    // The style path shows a line break as a line of its own.
    if (!plain || text.contains(u'\n')) {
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
    const QFontMetricsF metrics(option.font);
    QString shown = text.toString();
    if (metrics.horizontalAdvance(shown) > textRect.width())
        shown = metrics.elidedText(shown, option.textElideMode, textRect.width());
    const int lineHeight = int(std::ceil(metrics.ascent() + metrics.descent()));
    const int top = textRect.top() + (textRect.height() - lineHeight) / 2;

    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QPointF(textRect.left(), top + metrics.ascent()), shown);
    painter->restore();
}

#pragma once
#include <QStyledItemDelegate>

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
};

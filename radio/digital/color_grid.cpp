/*
 * Paints the sixteen basic colours and lets the user pick two indices into them. The cells are the
 * widget cut into 4 rows of 4, with index = row * 4 + column. Painting and hit-testing both go
 * through celda, so they agree at any size. A mouse click changes an index and emits changed; the
 * setters called from code repaint but emit nothing.
 */
#include "radio/digital/color_grid.h"

#include "radio/digital/macro_set.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

TColorGrid::TColorGrid(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(120, 120);
}

void TColorGrid::SetForegroundIndex(int i)
{
    // Clamped to the sixteen cells: -3 becomes 0, 20 becomes 15.
    m_fg = qBound(0, i, 15);
    update();
}

void TColorGrid::SetBackgroundIndex(int i)
{
    m_bg = qBound(0, i, 15);
    update();
}

QColor TColorGrid::colorDe(int indice) const
{
    return colorDeNombre(nombresColoresBasicos().value(indice), QGuiApplication::palette()).value_or(Qt::black);
}

QRect TColorGrid::celda(int indice) const
{
    // Integer division: at 122 px wide each cell is 30 px, so the last 2 px belong to no cell and
    // indiceEn returns -1 there.
    const int w = width() / 4, h = height() / 4;
    return QRect((indice % 4) * w, (indice / 4) * h, w, h);
}

int TColorGrid::indiceEn(const QPoint &p) const
{
    for (int i = 0; i < 16; ++i)
        if (celda(i).contains(p))
            return i;
    return -1;
}

void TColorGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < 16; ++i) {
        const QRect r = celda(i).adjusted(1, 1, -1, -1);
        const QColor c = colorDe(i);
        p.fillRect(r, isEnabled() ? c : c.lighter(150));
        // The mark colour is chosen from the unlightened colour, also while the grid is disabled.
        p.setPen(c.lightness() < 128 ? Qt::white : Qt::black);
        QString marca;
        if (i == m_fg)
            marca = "FG";
        if (i == m_bg)
            marca += marca.isEmpty() ? "BG" : "/BG";
        if (!marca.isEmpty())
            p.drawText(r, Qt::AlignCenter, marca);
    }
}

void TColorGrid::mousePressEvent(QMouseEvent *event)
{
    const int i = indiceEn(event->position().toPoint());
    if (i < 0)
        return;
    if (event->button() == Qt::LeftButton)
        SetForegroundIndex(i);
    else if (event->button() == Qt::RightButton)
        SetBackgroundIndex(i);
    else
        return;
    emit changed();
}

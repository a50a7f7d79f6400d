#include "platform/fixed_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TFixedLabel::TFixedLabel(const QString &text, int width, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFixedWidth(width);
    setText(text);
}

TFixedLabel::TFixedLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    setText(text);
}

QRect TFixedLabel::textRect() const
{
    // A framed label keeps its text half an "x" off the frame, as QLabel does.
    const int indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    const int m = margin();
    return contentsRect().adjusted(m + indent, m, -m - indent, -m);
}

int TFixedLabel::widthFor(const QString &text) const
{
    // Two pixels more: text is laid out in fractions of a pixel.
    const int padding = width() - textRect().width() + 2;
    return fontMetrics().horizontalAdvance(text) + padding;
}

QString TFixedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

bool TFixedLabel::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        if (shown != text())
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

void TFixedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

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
    const int width = textRect().width();
    if (width != m_shownWidth || font() != m_shownFont || m_shown.size() >= 8) {
        m_shown.clear();
        m_shownWidth = width;
        m_shownFont = font();
    }
    auto shown = m_shown.find(text());
    if (shown == m_shown.end())
        shown = m_shown.insert(text(), fontMetrics().elidedText(text(), Qt::ElideRight, width));
    return *shown;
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

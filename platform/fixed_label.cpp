#include "platform/fixed_label.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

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

TFixedLabel::Shown &TFixedLabel::shown() const
{
    const int width = textRect().width();
    if (width != m_shownWidth || font() != m_shownFont || m_shown.size() >= 8) {
        m_shown.clear();
        m_shownWidth = width;
        m_shownFont = font();
    }
    auto shown = m_shown.find(text());
    if (shown == m_shown.end())
        shown = m_shown.insert(text(), {fontMetrics().elidedText(text(), Qt::ElideRight, width), nullptr});
    return *shown;
}

QString TFixedLabel::shownText() const
{
    return shown().text;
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

namespace {
// One line of text whose layout the style's item text would make as it is: no
// line breaks, tabs or decorations, left and vertically centred, enabled.
bool drawnAsOneLine(const QString &text, const QFont &font, int alignment, bool enabled)
{
    const auto special = [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator
               || c == QChar::ParagraphSeparator;
    };
    return enabled && (alignment & ~Qt::AlignAbsolute) == (Qt::AlignLeft | Qt::AlignVCenter) && !text.isEmpty()
           && !font.underline() && !font.overline() && !font.strikeOut()
           && std::none_of(text.begin(), text.end(), special);
}

// The text laid out as the style lays out an item text, once.
std::shared_ptr<QTextLayout> laidOut(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

// Where the style draws such a line in a rectangle: centred, clipped only when it overflows.
void drawLine(QPainter &painter, const QRect &rect, const QTextLayout &layout)
{
    const QTextLine line = layout.lineAt(0);
    const qreal height = line.ascent() + line.descent();
    const qreal top = (rect.height() - height) / 2;
    const bool clip = !QRectF(rect).contains(QRectF(rect.x(), rect.y() + top, line.naturalTextWidth(), height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x(), rect.y() + top));
    if (clip)
        painter.restore();
}
} // namespace

void TFixedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const int alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    Shown &s = shown();
    if (style() != QApplication::style() || !drawnAsOneLine(s.text, painter.font(), alignment, isEnabled())) {
        style()->drawItemText(&painter, textRect(), alignment, palette(), isEnabled(), s.text, foregroundRole());
        return;
    }
    if (!s.line)
        s.line = laidOut(s.text, painter.font(), painter.layoutDirection());
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    drawLine(painter, textRect(), *s.line);
}

#include "platform/fixed_label.h"

#include <QApplication>
#include <QBackingStore>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPaintEvent>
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

namespace {
// What can change how the widgets behind a label look where it stands.
bool changesWhatIsBehind(QEvent::Type type)
{
    switch (type) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::ParentChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ActivationChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ScreenChangeInternal:
        return true;
    default:
        return false;
    }
}

// The colour of an image all of one opaque colour, as a plain panel behind a label is; else none.
QColor oneColour(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    if (qAlpha(first) != 255)
        return {};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return {};
    return QColor::fromRgb(first);
}
} // namespace

void TFixedLabel::keepBehind(QPainter &painter, const QRegion &painted)
{
    // Only a paint of the whole label into its window's backing store has what is behind it all.
    QPaintEngine *engine = painter.paintEngine();
    QBackingStore *store = backingStore();
    if (!engine || !store || engine->paintDevice() != store->paintDevice() || !QRegion(rect()).subtracted(painted).isEmpty()
        || engine->paintDevice()->devType() != QInternal::Image || painter.deviceTransform().type() > QTransform::TxScale)
        return;
    const QImage &image = *static_cast<const QImage *>(engine->paintDevice());
    const QRect onImage = painter.deviceTransform().mapRect(QRectF(rect())).toAlignedRect();
    if (onImage.isEmpty() || !image.rect().contains(onImage))
        return;
    m_behind = image.copy(onImage);
    m_behind.setDevicePixelRatio(image.devicePixelRatio());
    m_behindColour = oneColour(m_behind);
    for (QWidget *w = this; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched << w;
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFixedLabel::forgetBehind()
{
    for (QWidget *w : std::as_const(m_watched))
        w->removeEventFilter(this);
    m_watched.clear();
    m_behind = QImage();
    m_behindColour = QColor();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The widgets behind paint the label's place again, and the label keeps it anew.
    update();
}

bool TFixedLabel::eventFilter(QObject *watched, QEvent *e)
{
    // A window moved on the screen keeps what it shows.
    const bool windowMoved = e->type() == QEvent::Move && watched != this && static_cast<QWidget *>(watched)->isWindow();
    if (!m_behind.isNull() && changesWhatIsBehind(e->type()) && !windowMoved)
        forgetBehind();
    return false;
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

void TFixedLabel::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    if (m_behind.isNull())
        keepBehind(painter, e->region());
    else if (m_behindColour.isValid())
        painter.fillRect(rect(), m_behindColour);
    else
        painter.drawImage(QPoint(0, 0), m_behind);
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

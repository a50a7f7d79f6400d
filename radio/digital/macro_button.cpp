/*
 * Paints a push button on the colour of the panel beneath it. When the button is enabled, the
 * caption keeps its own colour only if its WCAG contrast ratio against that panel is at least 3 to
 * 1; otherwise it becomes black or white.
 */
#include "radio/digital/macro_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

namespace {
// Relative luminance as the WCAG defines it.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

QColor readableTextColour(const QColor &text, const QColor &background)
{
    if (contrast(text, background) >= 3.0)
        return text;
    const QColor black(Qt::black), white(Qt::white);
    // Example: yellow has a luminance near 0.93, so white gives a ratio near 1.07 and black near
    // 19.6, and black is chosen.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

void TMacroButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The panel's colour reaches the button as its inherited window colour.
    const QColor panel = palette().color(QPalette::Window);
    option.palette.setColor(QPalette::Button, panel);
    if (isEnabled())
        option.palette.setColor(QPalette::ButtonText, readableTextColour(palette().color(QPalette::ButtonText), panel));
    painter.drawControl(QStyle::CE_PushButton, option);
}

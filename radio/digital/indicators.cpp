/*
 * Two painted indicator widgets: a half-dial gauge whose needle angle follows a value clamped to a
 * range, and a round lamp filled with one colour. Setters store the value and call update(), so
 * all drawing happens in paintEvent.
 */
#include "radio/digital/indicators.h"

#include <QPainter>
#include <QtMath>

TNeedleGauge::TNeedleGauge(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(90, 50);
}

void TNeedleGauge::SetRange(int minimo, int maximo)
{
    m_min = minimo;
    // Keeps the maximum above the minimum so the division in paintEvent never divides by zero;
    // SetRange(5, 5) gives 5..6.
    m_max = qMax(minimo + 1, maximo);
    update();
}

void TNeedleGauge::SetProgress(int valor)
{
    if (valor == m_valor)
        return;
    m_valor = valor;
    update();
}

void TNeedleGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), BackColor);
    // Twice the inner height, so the upper half of this ellipse fills the widget and the 0 to 180
    // degree pie (Qt counts sixteenths of a degree) is the dial.
    const QRectF dial(4, 4, width() - 8, 2.0 * (height() - 8));
    p.setBrush(ForeColor);
    p.setPen(Qt::black);
    p.drawPie(dial, 0, 180 * 16);
    // Example: range 0..100 and value 25 give f = 0.25 and an angle of 0.75π, the needle pointing
    // up-left; values outside the range pin the needle to an end.
    const double f = double(qBound(m_min, m_valor, m_max) - m_min) / (m_max - m_min);
    const double angulo = M_PI * (1.0 - f);
    const QPointF centro(dial.center().x(), dial.center().y());
    const double r = qMin(dial.width(), dial.height()) / 2.0 - 4;
    p.setPen(QPen(NeedleColor, 2));
    p.drawLine(centro, centro + QPointF(r * std::cos(angulo), -r * std::sin(angulo)));
}

TShapeLamp::TShapeLamp(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(18, 18);
}

void TShapeLamp::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TShapeLamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_color);
    p.setPen(Qt::black);
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

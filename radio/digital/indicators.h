#pragma once
#include <QColor>
#include <QWidget>

// Needle gauge: a half dial with a needle at the progress between minimum and maximum.
class TNeedleGauge : public QWidget
{
    Q_OBJECT
public:
    explicit TNeedleGauge(QWidget *parent = nullptr);

    void SetRange(int minimo, int maximo);
    int MinValue() const { return m_min; }
    int MaxValue() const { return m_max; }
    void SetProgress(int valor);
    int Progress() const { return m_valor; }
    // Dial face, background and needle.
    QColor ForeColor = QColor(0xF0, 0xF0, 0xF0);
    QColor BackColor = QColor(0xFF, 0x80, 0x80);
    QColor NeedleColor = QColor(0x80, 0x00, 0x00);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_min = 0, m_max = 100, m_valor = 0;
};

// A round lamp of one colour.
class TShapeLamp : public QWidget
{
    Q_OBJECT
public:
    explicit TShapeLamp(QWidget *parent = nullptr);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color = QColor(0x00, 0xFF, 0x00);
};

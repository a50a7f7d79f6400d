#pragma once
#include <QWidget>

// The sixteen basic colours in a 4 x 4 grid: a left click picks the foreground,
// a right click the background; both are shown marked "FG" and "BG".
class TColorGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TColorGrid(QWidget *parent = nullptr);

    int ForegroundIndex() const { return m_fg; }
    int BackgroundIndex() const { return m_bg; }
    void SetForegroundIndex(int i);
    void SetBackgroundIndex(int i);
    QColor colorDe(int indice) const;
    // The cell of a colour index, for a click.
    QRect celda(int indice) const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int indiceEn(const QPoint &p) const;
    int m_fg = 0, m_bg = 15;
};

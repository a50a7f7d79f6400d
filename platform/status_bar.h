#pragma once
#include <QStatusBar>
#include <QList>

class TFixedLabel;

// A status bar of fixed-width text panels, addressed by index. A text longer
// than its panel is drawn cut, whole in the panel's tooltip.
class TStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    TStatusBar(const QList<int> &widths, QWidget *parent = nullptr);
    QString Panel(int index) const;
    void SetPanel(int index, const QString &text);
    int PanelCount() const { return int(m_panels.size()); }
    int PanelWidth(int index) const;
    // Widens the panel, when needed, so that this text shows whole in it.
    void FitPanel(int index, const QString &text);

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QList<TFixedLabel *> m_panels;
};

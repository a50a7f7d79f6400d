#include "platform/status_bar.h"

#include "platform/fixed_label.h"

TStatusBar::TStatusBar(const QList<int> &widths, QWidget *parent)
    : QStatusBar(parent)
{
    for (int w : widths) {
        auto *label = new TFixedLabel(QString(), w, this);
        label->setFrameShape(QFrame::StyledPanel);
        addPermanentWidget(label);
        m_panels << label;
    }
}

QString TStatusBar::Panel(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

void TStatusBar::SetPanel(int index, const QString &text)
{
    if (index >= 0 && index < m_panels.size())
        m_panels[index]->setText(text);
}

int TStatusBar::PanelWidth(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->minimumWidth() : 0;
}

void TStatusBar::FitPanel(int index, const QString &text)
{
    if (index < 0 || index >= m_panels.size())
        return;
    TFixedLabel *label = m_panels[index];
    label->setFixedWidth(qMax(label->minimumWidth(), label->widthFor(text)));
}

void TStatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    QStatusBar::mouseDoubleClickEvent(event);
    emit DblClick();
}

#include "platform/status_bar.h"

#include "platform/fixed_label.h"
#include "platform/label_slot.h"

#include <QHBoxLayout>

TStatusBar::TStatusBar(const QList<int> &widths, QWidget *parent)
    : QStatusBar(parent)
{
    // One row of panels two pixels apart, not the status bar's wider spacing:
    // the room goes to the panels' texts.
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int w : widths) {
        auto *label = new TFixedLabel(QString(), w, row);
        label->setFrameShape(QFrame::StyledPanel);
        m_panels << label;
    }
    // Panels from the left, the last one taking what is left of the bar.
    if (!m_panels.isEmpty()) {
        TFixedLabel *last = m_panels.last();
        last->setMinimumWidth(widths.last());
        last->setMaximumWidth(QWIDGETSIZE_MAX);
        last->setSizePolicy(QSizePolicy::Expanding, last->sizePolicy().verticalPolicy());
    }
    for (TFixedLabel *label : std::as_const(m_panels)) {
        // A panel's new text repaints the panel, not the whole status bar and window.
        layout->addWidget(new LabelSlot(label), label == m_panels.last() ? 1 : 0);
    }
    // A normal widget: a temporary message (the notices' fallback) shows in its place.
    addWidget(row, 1);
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
    const int width = qMax(label->minimumWidth(), label->widthFor(text));
    // The last panel keeps taking what is left of the bar.
    if (label == m_panels.last())
        label->setMinimumWidth(width);
    else
        label->setFixedWidth(width);
    static_cast<LabelSlot *>(label->parentWidget())->follow();
}

void TStatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    QStatusBar::mouseDoubleClickEvent(event);
    emit DblClick();
}

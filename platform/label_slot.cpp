#include "platform/label_slot.h"

#include <QEvent>
#include <QLabel>

LabelSlot::LabelSlot(QLabel *label)
    : QWidget(label->parentWidget()), m_label(label)
{
    if (label->testAttribute(Qt::WA_WState_ExplicitShowHide) && label->isHidden())
        hide();
    label->setParent(this);
    label->move(0, 0);
    label->installEventFilter(this);
    follow();
}

QSize LabelSlot::sizeHint() const
{
    return labelHints().hint;
}

QSize LabelSlot::minimumSizeHint() const
{
    return labelHints().minimum;
}

LabelSlot::Looks LabelSlot::looks() const
{
    const QLabel *l = m_label;
    return {l->font(),          l->style(),         l->frameWidth(),        l->contentsMargins(), l->margin(),
            l->indent(),        int(l->alignment()), l->wordWrap(),         int(l->textFormat()), l->minimumSize(),
            l->maximumSize(),   l->sizePolicy(),    int(l->layoutDirection())};
}

LabelSlot::Hints LabelSlot::labelHints() const
{
    const Looks now = looks();
    if (now != m_knownLooks) {
        m_knownLooks = now;
        m_known.clear();
    }
    if (const auto known = m_known.constFind(m_label->text()); known != m_known.cend())
        return *known;
    if (m_known.size() >= 32)
        m_known.clear();
    const Hints h{asLaidOut(m_label->sizeHint()), asLaidOut(m_label->minimumSizeHint())};
    m_known.insert(m_label->text(), h);
    return h;
}

// A hint as far as a layout can use it: within the label's limits, and none
// in a direction it ignores. A fixed-width label's new text leaves it as it was.
QSize LabelSlot::asLaidOut(QSize hint) const
{
    hint = hint.expandedTo(m_label->minimumSize()).boundedTo(m_label->maximumSize());
    if (m_label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        hint.setWidth(0);
    if (m_label->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
        hint.setHeight(0);
    return hint;
}

void LabelSlot::follow()
{
    setSizePolicy(m_label->sizePolicy());
    setMinimumSize(m_label->minimumSize());
    setMaximumSize(m_label->maximumSize());
    const Hints h = labelHints();
    if (h == m_hints)
        return;
    m_hints = h;
    updateGeometry();
}

bool LabelSlot::event(QEvent *e)
{
    // The label asks for a new layout (shown) or may have had new texts while hidden.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show)
        follow();
    // A hidden label's new text reaches no one: the layout asks again when it is shown.
    if (e->type() == QEvent::Hide)
        updateGeometry();
    return QWidget::event(e);
}

bool LabelSlot::eventFilter(QObject *, QEvent *e)
{
    // Sent to the label even while the slot is hidden, which hides it from its layout.
    if (e->type() == QEvent::ShowToParent)
        show();
    else if (e->type() == QEvent::HideToParent)
        hide();
    return false;
}

void LabelSlot::resizeEvent(QResizeEvent *)
{
    m_label->resize(size());
}

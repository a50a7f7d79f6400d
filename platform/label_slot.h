#pragma once
#include <QFont>
#include <QHash>
#include <QMargins>
#include <QSizePolicy>
#include <QWidget>
#include <tuple>

class QLabel;
class QStyle;

// The place a layout gives a one-line label. A label asks its layout to lay
// out the whole window again on every new text; in its slot a new text that
// leaves the label's size hints as they were only repaints the label. The slot
// is shown and hidden with its label.
class LabelSlot : public QWidget
{
public:
    // Takes the label in; the slot goes where the label would have gone.
    explicit LabelSlot(QLabel *label);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Takes on the label's size limits and hints after they changed.
    void follow();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Hints
    {
        QSize hint, minimum;
        bool operator==(const Hints &) const = default;
    };
    // What a label's hints follow besides its text.
    using Looks = std::tuple<QFont, const QStyle *, int, QMargins, int, int, int, bool, int, QSize, QSize, QSizePolicy,
                             int>;
    Looks looks() const;
    Hints labelHints() const;
    QSize asLaidOut(QSize hint) const;

    QLabel *m_label;
    Hints m_hints;
    // The hints of texts shown lately, as a label's values go back and forth
    // (a value cleared and looked up again): working them out shapes the text.
    mutable Looks m_knownLooks;
    mutable QHash<QString, Hints> m_known;
};

#include "platform/edit_options.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace {
// Upper case, accepted characters and a typing limit applied as the text
// changes, key by key: the box changes its own text where its cursor is, so
// keys that follow each other quickly land in order whatever handlers run in
// between.
class TypingRules : public QValidator
{
public:
    using QValidator::QValidator;

    bool upper = false;
    int maxChars = -1;
    QRegularExpression accepted;

    State validate(QString &input, int &) const override
    {
        if (upper)
            input = input.toUpper();
        if (!accepted.pattern().isEmpty() && !accepted.match(input).hasMatch())
            return Invalid;
        // Text set by the program is kept whole: only typing is refused.
        return maxChars >= 0 && input.size() > maxChars ? Invalid : Acceptable;
    }
};

TypingRules *rulesOf(QLineEdit *edit)
{
    if (auto *rules = dynamic_cast<TypingRules *>(const_cast<QValidator *>(edit->validator())))
        return rules;
    auto *rules = new TypingRules(edit);
    edit->setValidator(rules);
    return rules;
}
} // namespace

void typedUpperCase(QLineEdit *edit)
{
    rulesOf(edit)->upper = true;
}

void typedUpperCase(QComboBox *combo)
{
    if (combo->isEditable())
        typedUpperCase(combo->lineEdit());
}

void limitTyping(QLineEdit *edit, int maxChars)
{
    rulesOf(edit)->maxChars = maxChars;
}

void acceptOnly(QLineEdit *edit, const QRegularExpression &pattern)
{
    rulesOf(edit)->accepted = QRegularExpression(QRegularExpression::anchoredPattern(pattern.pattern()));
}

void wideEnoughFor(QLineEdit *edit, const QString &text)
{
    // The box's frame as the box itself describes it to the style.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    // A line edit keeps 2 pixels clear on each side of its text, and one more for the cursor.
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    const int contents = edit->fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right();
    const QSize size =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, edit->sizeHint().height()), edit);
    edit->setMinimumWidth(size.width());
}

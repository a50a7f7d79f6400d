#include "platform/edit_options.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {
// Upper case and a typing limit applied as the text changes, key by key: the
// box changes its own text where its cursor is, so keys that follow each other
// quickly land in order whatever handlers run in between.
class TypingRules : public QValidator
{
public:
    using QValidator::QValidator;

    bool upper = false;
    int maxChars = -1;

    State validate(QString &input, int &) const override
    {
        if (upper)
            input = input.toUpper();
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

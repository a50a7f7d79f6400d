#pragma once

class QComboBox;
class QLineEdit;
class QRegularExpression;
class QString;

// What an edit box of the original did by its own properties. These rules live
// in the box's validator, so a box takes no other validator.

// Every letter of the box's text in upper case, however it got there: typed,
// pasted or set by the program.
void typedUpperCase(QLineEdit *edit);
// The same for the text box of an editable selector.
void typedUpperCase(QComboBox *combo);
// At most maxChars typed characters; text set by the program is kept whole.
void limitTyping(QLineEdit *edit, int maxChars);
// Only text that matches the pattern whole can be typed.
void acceptOnly(QLineEdit *edit, const QRegularExpression &pattern);
// At least as wide as this text needs to show whole, whatever its layout offers.
void wideEnoughFor(QLineEdit *edit, const QString &text);

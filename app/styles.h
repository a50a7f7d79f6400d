#pragma once
#include <QString>

// The two looks of the program: "Windows" (plain) and "Carbon" (dark, high contrast).
void activateStyle(const QString &name);
QString activeStyleName();

class QColor;
class QWidget;

// The text colour of a button while it is enabled; disabled, it keeps the
// style's grey, so it looks disabled in both looks.
void setButtonTextColor(QWidget *button, const QColor &color);

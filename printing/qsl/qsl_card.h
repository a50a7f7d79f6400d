#pragma once
#include <QColor>
#include <QString>

// Card sizes in pixels of the screen: millimetres times pixels per inch over 26.
int pxFromMm(double mm, double dpi);

// The log column a free field's keyword shows ("Dirección 2", "País", "C.P."),
// -1 for any other text, which is shown as it is.
int keywordColumn(const QString &text);
inline bool isCardKeyword(const QString &text) { return keywordColumn(text) >= 0; }

// The designer's lists: colour and font by index; invalid when out of the list.
QColor cardColour(int index);
QString cardFont(int index);

// A font size the card can use: 0 or less is drawn as 1.
inline int usableFontSize(int points) { return points < 1 ? 1 : points; }

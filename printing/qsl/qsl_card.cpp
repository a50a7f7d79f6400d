#include "printing/qsl/qsl_card.h"

#include <cmath>

int pxFromMm(double mm, double dpi)
{
    // Halves go to the even neighbour, as the original's rounding does.
    return int(std::nearbyint(mm * dpi / 26.0));
}

int keywordColumn(const QString &text)
{
    if (text == QString::fromUtf8("Dirección 2"))
        return 21;
    if (text == QString::fromUtf8("País"))
        return 23;
    if (text == QLatin1String("C.P."))
        return 22;
    return -1;
}

QColor cardColour(int index)
{
    switch (index) {
    case 0:
        return QColor(0, 0, 0);
    case 1:
        return QColor(255, 255, 255);
    case 2:
        return QColor(255, 0, 0);
    default:
        return QColor();
    }
}

QString cardFont(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Tahoma");
    case 1:
        return QStringLiteral("Times New Roman");
    case 2:
        return QStringLiteral("Courier New");
    default:
        return QString();
    }
}

#include "printing/listing/padding.h"

QString RellenaEspacios(const QString &text, int width)
{
    if (text.size() > width)
        return text;
    return text + QString(width - text.size() + 1, QLatin1Char(' '));
}

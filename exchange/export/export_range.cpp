#include "exchange/export/export_range.h"

RangoExportacion rangoExportacion(const QString &texto, int rowCount)
{
    const RangoExportacion todo{1, rowCount - 2};
    const qsizetype guion = texto.indexOf(u'-');
    if (guion < 0)
        return todo;
    bool okA = false, okB = false;
    const int a = QStringView(texto).left(guion).toInt(&okA);
    const int b = QStringView(texto).mid(guion + 1).toInt(&okB);
    if (!okA || !okB || b < a)
        return todo;
    return {qMax(a, 1), qMin(b, rowCount - 2)};
}

QString rangoSinBlancos(const QString &texto)
{
    QString s;
    for (QChar c : texto)
        if (!c.isSpace())
            s += c;
    return s;
}

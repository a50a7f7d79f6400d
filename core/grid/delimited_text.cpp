#include "core/grid/delimited_text.h"

void PartirDelimitado(QChar Delimitador, const QString &Str, QStringList &ListaDeCadenas)
{
    ListaDeCadenas.clear();
    if (!Str.isEmpty())
        ListaDeCadenas = Str.split(Delimitador);
}

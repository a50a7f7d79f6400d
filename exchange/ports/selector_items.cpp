#include "exchange/ports/selector_items.h"

#include <QComboBox>

QStringList elementos(const QComboBox *selector)
{
    QStringList lista;
    for (int i = 0; i < selector->count(); ++i)
        lista << selector->itemText(i);
    return lista;
}

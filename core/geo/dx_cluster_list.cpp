#include "core/geo/dx_cluster_list.h"

TextTable parseClusterList(const QStringList &lines)
{
    TextTable t(3);
    for (const QString &line : lines)
        t.appendRow(splitClosedFields(line, u";;;"));
    t.appendRow({});
    return t;
}

#include "exchange/fields/one_line_value.h"

#include "core/grid/grid_file.h"

#include <algorithm>

namespace {
bool esControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool esSalto(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Every control character but the line breaks removed.
QString sinControles(QStringView v)
{
    QString s;
    s.reserve(v.size());
    for (QChar c : v)
        if (!esControl(c) || esSalto(c))
            s += c;
    return s;
}
} // namespace

QString unaLinea(QStringView v, bool comentario)
{
    if (std::none_of(v.begin(), v.end(), esControl))
        return v.toString();
    // The other control characters go first, so that a break cut by one is one break.
    return gridCellText(sinControles(v), comentario);
}

QString valorRecibido(QStringView v, bool comentario)
{
    // Trimmed before the line breaks are turned, so that one at the end of a
    // comment goes rather than becoming the cell's.
    return gridCellText(sinControles(v).trimmed(), comentario).trimmed();
}

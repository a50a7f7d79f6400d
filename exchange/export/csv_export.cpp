#include "exchange/export/csv_export.h"

#include "platform/grid_model.h"

#include <algorithm>

namespace {

bool esNumero(QStringView v)
{
    qsizetype i = 0;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-'))
        ++i;
    const qsizetype digitos = i;
    while (i < v.size() && v[i].isDigit())
        ++i;
    if (i == digitos)
        return false;
    if (i < v.size() && (v[i] == u'.' || v[i] == u',')) {
        const qsizetype decimales = ++i;
        while (i < v.size() && v[i].isDigit())
            ++i;
        if (i == decimales)
            return false;
    }
    return i == v.size();
}

bool comoEsta(QStringView v)
{
    if (!v.isEmpty() && (v[0] == u'=' || v[0] == u'+' || v[0] == u'-' || v[0] == u'@'))
        return false;
    return std::none_of(v.begin(), v.end(), [](QChar c) { return c == u'"' || c == u';'; });
}

void linea(QString &out, const GridModel &log, int fila, const QList<int> &columnas)
{
    for (int c : columnas) {
        const QStringView v = log.CellView(c, fila);
        // Most values go out as they are, without a copy.
        if (comoEsta(v))
            out += v;
        else
            out += valorCsv(v);
        out += u';';
    }
}

} // namespace

QString valorCsv(QStringView valor)
{
    QString v = valor.toString();
    v.remove(u'"');
    v.remove(u';');
    if (!v.isEmpty() && (v[0] == u'=' || v[0] == u'+' || v[0] == u'-' || v[0] == u'@') && !esNumero(v))
        v.prepend(u'\'');
    return v;
}

QString generaCsv(const GridModel &log, RangoExportacion rango, const QList<int> &columnas)
{
    QString out;
    out.reserve(qsizetype(qMax(rango.hasta - rango.desde + 2, 1)) * columnas.size() * 10);
    linea(out, log, 0, columnas);
    for (int r = rango.desde; r <= rango.hasta; ++r) {
        out += u'\n';
        linea(out, log, r, columnas);
    }
    return out;
}

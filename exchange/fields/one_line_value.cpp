#include "exchange/fields/one_line_value.h"

#include "core/qso/comment_cell.h"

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

QString saltosEnLinea(const QString &s, bool comentario)
{
    if (comentario)
        return comentarioACelda(s);
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!esSalto(s[i])) {
            out += s[i];
            continue;
        }
        out += u' ';
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
            ++i;
    }
    return out;
}
} // namespace

QString unaLinea(QStringView v, bool comentario)
{
    if (std::none_of(v.begin(), v.end(), esControl))
        return v.toString();
    return saltosEnLinea(sinControles(v), comentario);
}

QString valorRecibido(QStringView v, bool comentario)
{
    // Trimmed before the line breaks are turned, so that one at the end of a
    // comment goes rather than becoming the cell's.
    return saltosEnLinea(sinControles(v).trimmed(), comentario).trimmed();
}

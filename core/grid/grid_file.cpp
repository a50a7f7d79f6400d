#include "core/grid/grid_file.h"

#include "platform/text_decode.h"

namespace {

QString cleaned(QStringView v, bool keepBreaks)
{
    QString text;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < v.size() && v[i + 1] == u'\n')
                ++i;
            text.append(keepBreaks ? QStringLiteral("\\n") : QStringLiteral(" "));
        } else if (c >= 0x20 && c != 0x7F) {
            text.append(QChar(c));
        }
    }
    return text;
}

// Appends one cell and its line break. Printable ASCII and Latin-1 are their
// own bytes; anything else takes the slow road through the code page.
void appendCell(QByteArray &out, QStringView v, bool keepBreaks)
{
    const qsizetype old = out.size();
    out.resize(old + v.size() + 2);
    char *d = out.data() + old;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if ((c < 0x20 || c >= 0x7F) && (c < 0xA0 || c > 0xFF)) {
            out.truncate(old);
            out += encodeCp1252(cleaned(v, keepBreaks));
            out += "\r\n";
            return;
        }
        d[i] = char(c);
    }
    d[v.size()] = '\r';
    d[v.size() + 1] = '\n';
}

template<class Grid>
QByteArray encode(const Grid &grid, const QList<int> &widths)
{
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    QByteArray out;
    const auto number = [&out](int n) {
        out += QByteArray::number(n);
        out += "\r\n";
    };
    number(cols);
    number(rows);
    number(cols - 1);
    for (int c = 0; c < cols; ++c)
        number(c < widths.size() ? widths[c] : 64);
    // The file runs column by column but the grid keeps rows together: one
    // pass over the rows fills a buffer per column, joined at the end.
    std::vector<QByteArray> columns(size_t(qMax(cols, 0)));
    for (QByteArray &b : columns)
        b.reserve(qsizetype(rows) * 8);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            appendCell(columns[size_t(c)], grid.CellView(c, r), c == kCommentColumn);
    qsizetype size = out.size();
    for (const QByteArray &b : columns)
        size += b.size();
    out.reserve(size);
    for (const QByteArray &b : columns)
        out += b;
    return out;
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

QByteArray encodeGridFile(const GridModel &grid, const QList<int> &widths)
{
    return encode(grid, widths);
}

QByteArray encodeGridFile(const GridModel::Snapshot &grid, const QList<int> &widths)
{
    return encode(grid, widths);
}

QStringView GridFileData::cell(int col, int row) const
{
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        return {};
    const size_t i = size_t(col) * size_t(rows) + size_t(row);
    return QStringView(text).mid(cellStart[i], cellEnd[i] - cellStart[i]);
}

bool decodeGridFile(const QByteArray &bytes, GridFileData &out, QString *error, int minRows)
{
    out = GridFileData();
    if (bytes.size() >= qsizetype(0xFFFFFFFF))
        return fail(error, QString::fromUtf8("el fichero es demasiado grande"));
    out.text = decodeText(bytes);
    const QString &text = out.text;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // Next line as [start, end); false unless a line break ends it, so a
    // file cut short inside its last line is caught too.
    const auto nextLine = [&](quint32 &start, quint32 &end) {
        start = quint32(pos);
        while (pos < n && text[pos] != u'\r' && text[pos] != u'\n')
            ++pos;
        end = quint32(pos);
        if (pos >= n)
            return false;
        if (text[pos++] == u'\r' && pos < n && text[pos] == u'\n')
            ++pos;
        return true;
    };
    const auto number = [&](int &value) {
        quint32 s = 0, e = 0;
        if (!nextLine(s, e))
            return false;
        bool ok = false;
        value = QStringView(text).mid(s, e - s).toInt(&ok);
        return ok;
    };
    int cols = 0, rows = 0, last = 0;
    if (!number(cols) || !number(rows) || !number(last))
        return fail(error, QString::fromUtf8("faltan las cuentas de columnas y filas o no son números"));
    if (cols < 2 || cols > kMaxGridFileColumns || rows < minRows || last != cols - 1)
        return fail(error, QString::fromUtf8("las cuentas de columnas y filas no son válidas"));
    for (int c = 0; c < cols; ++c) {
        int w = 0;
        if (!number(w))
            return fail(error, QString::fromUtf8("falta el ancho de una columna o no es un número"));
        out.widths << w;
    }
    const auto tooShort = [error] {
        return fail(error, QString::fromUtf8("el fichero es más corto de lo que dicen sus cuentas"));
    };
    // Every cell takes at least its line break, so the counts cannot ask for
    // more cells than the file can hold.
    const qint64 cells = qint64(cols) * rows;
    if (cells > n - pos + 1)
        return tooShort();
    out.cellStart.resize(size_t(cells));
    out.cellEnd.resize(size_t(cells));
    for (qint64 i = 0; i < cells; ++i) {
        if (!nextLine(out.cellStart[size_t(i)], out.cellEnd[size_t(i)]))
            return tooShort();
    }
    out.cols = cols;
    out.rows = rows;
    return true;
}

#include "core/grid/grid_file.h"

#include "platform/text_decode.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

QString gridCellText(QStringView v, bool keepBreaks)
{
    if (std::none_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
        return v.toString();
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

namespace {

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
            out += encodeCp1252(gridCellText(v, keepBreaks));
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

// The units of a grid file's text: its bytes in Windows-1252, or the
// UTF-16 of a file that starts with a byte-order mark.
char16_t unitAt(QByteArrayView t, qsizetype i)
{
    return uchar(t[i]);
}
char16_t unitAt(QStringView t, qsizetype i)
{
    return t[i].unicode();
}
qsizetype findLf(QByteArrayView t, qsizetype from)
{
    const void *lf = std::memchr(t.data() + from, '\n', size_t(t.size() - from));
    return lf ? static_cast<const char *>(lf) - t.data() : -1;
}
qsizetype findLf(QStringView t, qsizetype from)
{
    return t.indexOf(u'\n', from);
}
QString textOf(QByteArrayView t)
{
    return decodeCp1252(t.toByteArray());
}
QString textOf(QStringView t)
{
    return t.toString();
}
QChar *copyText(QByteArrayView t, QChar *to)
{
    return decodeCp1252(t, to);
}
QChar *copyText(QStringView t, QChar *to)
{
    return std::copy(t.begin(), t.end(), to);
}

// Reads the text of a grid file line by line. Lines end in CR LF or LF and a
// CR alone is text inside a value, unless the file's first line ends in a CR
// alone: then a CR alone ends a line too.
template<class Text>
class LineReader
{
public:
    explicit LineReader(Text text) : m_text(text) {}

    // Next line as [start, end); false unless a line break ends it, so a
    // file cut short inside its last line is caught too.
    bool next(qsizetype &start, qsizetype &end)
    {
        start = end = m_pos;
        if (!m_endingKnown && !findEnding())
            return false;
        end = lineEndFrom(m_pos);
        if (end >= m_text.size())
            return false;
        m_pos = end + lineBreakAt(end);
        return true;
    }

    // Where the line from `start` ends: at its line break, or at the end of
    // the text when none follows. Only once the first line break is known.
    qsizetype lineEndFrom(qsizetype start) const
    {
        const qsizetype n = m_text.size();
        if (!m_crEnds) {
            const qsizetype lf = findLf(m_text, start);
            if (lf < 0)
                return n;
            return lf > start && unitAt(m_text, lf - 1) == u'\r' ? lf - 1 : lf;
        }
        qsizetype i = start;
        while (i < n && unitAt(m_text, i) != u'\r' && unitAt(m_text, i) != u'\n')
            ++i;
        return i;
    }

    // The length of the line break at i, where a line ended.
    qsizetype lineBreakAt(qsizetype i) const
    {
        return unitAt(m_text, i) == u'\r' && i + 1 < m_text.size() && unitAt(m_text, i + 1) == u'\n' ? 2 : 1;
    }

    bool number(int &value)
    {
        qsizetype s = 0, e = 0;
        if (!next(s, e))
            return false;
        bool ok = false;
        value = textOf(m_text.sliced(s, e - s)).toInt(&ok);
        return ok;
    }

    qsizetype left() const { return m_text.size() - m_pos; }

    // True when only empty lines follow.
    bool onlyLineBreaksLeft() const
    {
        for (qsizetype i = m_pos; i < m_text.size(); ++i)
            if (unitAt(m_text, i) != u'\r' && unitAt(m_text, i) != u'\n')
                return false;
        return true;
    }

private:
    // The first line break of the file tells whether a CR alone ends lines.
    bool findEnding()
    {
        const qsizetype n = m_text.size();
        for (qsizetype i = m_pos; i < n; ++i) {
            const char16_t c = unitAt(m_text, i);
            if (c == u'\r' || c == u'\n') {
                m_endingKnown = true;
                m_crEnds = c == u'\r' && (i + 1 == n || unitAt(m_text, i + 1) != u'\n');
                return true;
            }
        }
        return false;
    }

    Text m_text;
    qsizetype m_pos = 0;
    bool m_endingKnown = false;
    bool m_crEnds = false; // a CR alone ends a line
};

// The counts and widths at the head of a grid file.
template<class Text>
bool readCounts(LineReader<Text> &in, int &cols, int &rows, QList<int> &widths, QString *error, int minRows = 2)
{
    int last = 0;
    if (!in.number(cols) || !in.number(rows) || !in.number(last))
        return fail(error, QString::fromUtf8("faltan las cuentas de columnas y filas o no son números"));
    if (cols < 2 || cols > kMaxGridFileColumns || rows < minRows || last != cols - 1)
        return fail(error, QString::fromUtf8("las cuentas de columnas y filas no son válidas"));
    for (int c = 0; c < cols; ++c) {
        int w = 0;
        if (!in.number(w))
            return fail(error, QString::fromUtf8("falta el ancho de una columna o no es un número"));
        widths << w;
    }
    return true;
}

bool tooShort(QString *error)
{
    return fail(error, QString::fromUtf8("el fichero es más corto de lo que dicen sus cuentas"));
}

bool tooLarge(QString *error)
{
    return fail(error, QString::fromUtf8("el fichero ocupa más de 1 GiB, más que cualquier libro de guardia"));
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

bool checkGridFileSize(qint64 size, const QByteArray &head, QString *error)
{
    if (size > kMaxGridFileBytes)
        return tooLarge(error);
    const QString text = decodeText(head);
    LineReader<QStringView> in(text);
    int cols = 0, rows = 0;
    QList<int> widths;
    if (!readCounts(in, cols, rows, widths, error))
        return false;
    // Every cell takes at least the byte of its line break.
    if (qint64(cols) * rows > size)
        return tooShort(error);
    return true;
}

namespace {

template<class Text>
bool decodeLines(Text text, GridFileData &out, QString *error, int minRows)
{
    LineReader<Text> in(text);
    int cols = 0, rows = 0;
    QList<int> widths;
    if (!readCounts(in, cols, rows, widths, error, minRows))
        return false;
    // Every cell takes at least its line break, so the counts cannot ask for
    // more cells than the file can hold.
    const qint64 cells = qint64(cols) * rows;
    if (cells > in.left())
        return tooShort(error);
    // Where each column's cells begin. A first pass over the lines checks
    // that every cell is there; the second makes the rows.
    std::vector<qsizetype> cursor(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            qsizetype s = 0, e = 0;
            if (!in.next(s, e))
                return tooShort(error);
            if (r == 0)
                cursor[size_t(c)] = s;
        }
    }
    // Lines beyond the counts would be lost at the next save.
    if (!in.onlyLineBreaksLeft())
        return fail(error, QString::fromUtf8("el fichero tiene más líneas de las que dicen sus cuentas"));
    // The file runs column by column and the grid keeps rows together: each
    // column's cursor walks down its cells as the rows are made.
    GridModel::Snapshot grid(cols, rows);
    QVarLengthArray<qsizetype, kMaxGridFileColumns> ends(cols);
    QVarLengthArray<quint32, kMaxGridFileColumns> lengths(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            ends[c] = in.lineEndFrom(cursor[size_t(c)]);
            lengths[c] = quint32(ends[c] - cursor[size_t(c)]);
        }
        QChar *to = grid.SetRow(r, lengths.constData());
        for (int c = 0; c < cols; ++c) {
            if (to)
                to = copyText(text.sliced(cursor[size_t(c)], lengths[c]), to);
            cursor[size_t(c)] = ends[c] + in.lineBreakAt(ends[c]);
        }
    }
    out.cols = cols;
    out.rows = rows;
    out.widths = std::move(widths);
    out.cells = std::move(grid);
    return true;
}

} // namespace

bool decodeGridFile(const QByteArray &bytes, GridFileData &out, QString *error, int minRows)
{
    out = GridFileData();
    if (bytes.size() > kMaxGridFileBytes)
        return tooLarge(error);
    // Windows-1252 is read straight from the bytes; a byte-order mark's encoding through its decoder.
    if (!hasByteOrderMark(bytes))
        return decodeLines(QByteArrayView(bytes), out, error, minRows);
    const QString text = decodeText(bytes);
    return decodeLines(QStringView(text), out, error, minRows);
}

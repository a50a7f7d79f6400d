#include "core/grid/grid_file.h"

#include "platform/text_decode.h"

#include <algorithm>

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

// Reads the text of a grid file line by line. Lines end in CR LF or LF and a
// CR alone is text inside a value, unless the file's first line ends in a CR
// alone: then a CR alone ends a line too.
class LineReader
{
public:
    explicit LineReader(const QString &text) : m_text(text) {}

    // Next line as [start, end); false unless a line break ends it, so a
    // file cut short inside its last line is caught too.
    bool next(quint32 &start, quint32 &end)
    {
        const qsizetype n = m_text.size();
        start = quint32(m_pos);
        while (m_pos < n && !endsLine(m_pos))
            ++m_pos;
        end = quint32(m_pos);
        if (m_pos >= n)
            return false;
        if (m_text[m_pos++] == u'\r' && m_pos < n && m_text[m_pos] == u'\n')
            ++m_pos;
        return true;
    }

    bool number(int &value)
    {
        quint32 s = 0, e = 0;
        if (!next(s, e))
            return false;
        bool ok = false;
        value = QStringView(m_text).mid(s, e - s).toInt(&ok);
        return ok;
    }

    qsizetype left() const { return m_text.size() - m_pos; }

    // True when only empty lines follow.
    bool onlyLineBreaksLeft() const
    {
        for (qsizetype i = m_pos; i < m_text.size(); ++i)
            if (m_text[i] != u'\r' && m_text[i] != u'\n')
                return false;
        return true;
    }

private:
    bool endsLine(qsizetype i)
    {
        const char16_t c = m_text[i].unicode();
        if (c != u'\r' && c != u'\n')
            return false;
        const bool crAlone = c == u'\r' && (i + 1 == m_text.size() || m_text[i + 1] != u'\n');
        if (!m_endingKnown) {
            m_endingKnown = true;
            m_crEnds = crAlone;
        }
        return !crAlone || m_crEnds;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    bool m_endingKnown = false;
    bool m_crEnds = false; // a CR alone ends a line
};

// The counts and widths at the head of a grid file.
bool readCounts(LineReader &in, int &cols, int &rows, QList<int> &widths, QString *error, int minRows = 2)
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

QStringView GridFileData::cell(int col, int row) const
{
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        return {};
    const size_t i = size_t(col) * size_t(rows) + size_t(row);
    return QStringView(text).mid(cellStart[i], cellEnd[i] - cellStart[i]);
}

bool checkGridFileSize(qint64 size, const QByteArray &head, QString *error)
{
    if (size > kMaxGridFileBytes)
        return tooLarge(error);
    const QString text = decodeText(head);
    LineReader in(text);
    int cols = 0, rows = 0;
    QList<int> widths;
    if (!readCounts(in, cols, rows, widths, error))
        return false;
    // Every cell takes at least the byte of its line break.
    if (qint64(cols) * rows > size)
        return tooShort(error);
    return true;
}

bool decodeGridFile(const QByteArray &bytes, GridFileData &out, QString *error, int minRows)
{
    out = GridFileData();
    if (bytes.size() > kMaxGridFileBytes)
        return tooLarge(error);
    out.text = decodeText(bytes);
    LineReader in(out.text);
    int cols = 0, rows = 0;
    if (!readCounts(in, cols, rows, out.widths, error, minRows))
        return false;
    // Every cell takes at least its line break, so the counts cannot ask for
    // more cells than the file can hold.
    const qint64 cells = qint64(cols) * rows;
    if (cells > in.left())
        return tooShort(error);
    out.cellStart.resize(size_t(cells));
    out.cellEnd.resize(size_t(cells));
    for (qint64 i = 0; i < cells; ++i) {
        if (!in.next(out.cellStart[size_t(i)], out.cellEnd[size_t(i)]))
            return tooShort(error);
    }
    // Lines beyond the counts would be lost at the next save.
    if (!in.onlyLineBreaksLeft())
        return fail(error, QString::fromUtf8("el fichero tiene más líneas de las que dicen sus cuentas"));
    out.cols = cols;
    out.rows = rows;
    return true;
}

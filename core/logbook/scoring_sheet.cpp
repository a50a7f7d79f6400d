#include "core/logbook/scoring_sheet.h"

namespace scoring {

namespace {

// Optional leading blanks, an optional sign, then digits only.
bool readWhole(QStringView text, qint64 *value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QStringView rest = text.mid(i);
    qsizetype digits = 0;
    for (qsizetype j = 0; j < rest.size(); ++j) {
        const QChar c = rest[j];
        if (j == 0 && (c == u'+' || c == u'-'))
            continue;
        if (c < u'0' || c > u'9')
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    bool ok = false;
    const qint64 v = rest.toLongLong(&ok);
    if (value)
        *value = ok ? v : 0;
    return ok;
}

} // namespace

bool readsAsWholeNumber(QStringView text)
{
    return readWhole(text, nullptr);
}

qint64 wholeNumber(QStringView text)
{
    qint64 v = 0;
    return readWhole(text, &v) ? v : 0;
}

ScoreSheet::ScoreSheet()
{
    m_cells[0] = {QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("M")};
    m_cells[8] = {QStringLiteral("T"), QStringLiteral("0"), QStringLiteral("0")};
}

void ScoreSheet::sumapuntos()
{
    Bands bands;
    Tally tally(*this, bands);
    tally.sumapuntos();
    *this = tally.sheet(bands);
}

void ScoreSheet::sumamultiplicador()
{
    Bands bands;
    Tally tally(*this, bands);
    tally.sumamultiplicador();
    *this = tally.sheet(bands);
}

void ScoreSheet::apply(const QString &band, const BlockValues &values)
{
    Bands bands;
    Tally tally(*this, bands);
    tally.apply(bands.id(band), values);
    *this = tally.sheet(bands);
}

QString ScoreSheet::label() const
{
    qint64 score = 0;
    if (__builtin_mul_overflow(wholeNumber(m_cells[8][1]), wholeNumber(m_cells[8][2]), &score))
        score = 0;
    return QStringLiteral("PUNTOS: ") + QString::number(score);
}

Bands::Bands()
{
    id(QString());
}

int Bands::id(const QString &band)
{
    const auto it = m_ids.constFind(band);
    if (it != m_ids.cend())
        return *it;
    m_names.append(band);
    return *m_ids.insert(band, int(m_names.size() - 1));
}

Tally::Tally(const ScoreSheet &start, Bands &bands)
    : m_start(start)
{
    for (int c = 1; c < ScoreSheet::kCols; ++c) {
        m_head[c] = bands.id(start.cell(c, 0));
        for (int k = 1; k <= 2; ++k) {
            const QString &text = start.cell(c, k);
            if (text.isEmpty())
                continue;
            const qint64 v = wholeNumber(text);
            m_cells[c][k - 1] = {v, QString::number(v) == text ? Held::Number : Held::StartText};
        }
    }
}

void Tally::zeroForRescoring()
{
    for (int c = 1; c <= 8; ++c) {
        if (m_head[c] != 0)
            m_cells[c] = {Cell{0, Held::Number}, Cell{0, Held::Number}};
    }
    m_zerosFreed = false;
}

void Tally::book(int band, int k, qint64 v)
{
    if (const int c = columnOf(band)) {
        add(c, k, v);
        return;
    }
    for (int c = 1; c <= 9; ++c) {
        if (m_head[c] == 0) {
            m_head[c] = band;
            m_cells[c][k - 1] = {v, Held::Number};
            return;
        }
    }
}

qint64 Tally::sum(int k) const
{
    qint64 total = 0;
    for (int c = 1; c <= 7; ++c)
        total = sumOrZero(total, m_cells[c][k - 1].value);
    return total;
}

void Tally::sumapuntos()
{
    m_cells[8][0] = {sum(1), Held::Number};
}

void Tally::sumamultiplicador()
{
    m_cells[8][1] = {sum(2), Held::Number};
}

void Tally::apply(int band, const BlockValues &v, bool sumTotals)
{
    // The band's column is looked for once: the blocks book into it, or
    // into the one the first of them takes, as long as that is found again.
    const int found = columnOf(band);
    int column = found;
    const auto bookHere = [&](int k, qint64 value) {
        if (column) {
            add(column, k, value);
        } else {
            book(band, k, value);
            column = columnOf(band);
        }
    };
    const auto multiplier = [&](const std::optional<qint64> &value) {
        if (value) {
            bookHere(2, *value);
            if (sumTotals)
                sumamultiplicador();
        }
    };
    multiplier(v.entity);
    multiplier(v.registration);
    bookHere(1, v.points);
    if (sumTotals)
        sumapuntos();
    multiplier(v.districts);
    multiplier(v.spanishDistricts);
    // When every column left with 0 points was freed before, only the one booked into can be now.
    if (m_zerosFreed && found) {
        freeIfNoPoints(found);
        return;
    }
    for (int c = 1; c <= 7; ++c)
        freeIfNoPoints(c);
    m_zerosFreed = true;
}

void Tally::freeIfNoPoints(int column)
{
    const Cell &points = m_cells[column][0];
    if (column <= 7 && points.held == Held::Number && points.value == 0) {
        m_head[column] = 0;
        m_cells[column] = {};
    }
}

ScoreSheet Tally::sheet(const Bands &bands) const
{
    ScoreSheet sheet = m_start;
    for (int c = 1; c < ScoreSheet::kCols; ++c) {
        sheet.setCell(c, 0, bands.name(m_head[c]));
        for (int k = 1; k <= 2; ++k) {
            const Cell &cell = m_cells[c][k - 1];
            if (cell.held == Held::Nothing)
                sheet.setCell(c, k, QString());
            else if (cell.held == Held::Number)
                sheet.setCell(c, k, QString::number(cell.value));
        }
    }
    return sheet;
}

} // namespace scoring

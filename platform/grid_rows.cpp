#include "platform/grid_rows.h"

#include <algorithm>

GridRows::Place GridRows::locate(int row) const
{
    const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), row);
    const int chunk = int(next - m_starts.cbegin()) - 1;
    return {chunk, row - m_starts.at(chunk)};
}

const GridRows::Row &GridRows::operator[](int row) const
{
    const Place p = locate(row);
    return m_chunks.at(p.chunk).at(p.offset);
}

GridRows::Row &GridRows::edit(int row)
{
    const Place p = locate(row);
    return m_chunks[p.chunk][p.offset];
}

void GridRows::reindex()
{
    m_starts.clear();
    m_size = 0;
    for (const QList<Row> &chunk : std::as_const(m_chunks)) {
        m_starts << m_size;
        m_size += int(chunk.size());
    }
}

void GridRows::resize(int rows)
{
    rows = qMax(rows, 0);
    if (rows < m_size) {
        const Place p = locate(rows);
        if (p.offset == 0) {
            m_chunks.resize(p.chunk);
        } else {
            m_chunks.resize(p.chunk + 1);
            m_chunks[p.chunk].resize(p.offset);
        }
    } else {
        int missing = rows - m_size;
        if (missing > 0 && !m_chunks.isEmpty() && m_chunks.constLast().size() < kChunk) {
            QList<Row> &last = m_chunks.last();
            const int fill = qMin(missing, kChunk - int(last.size()));
            last.resize(last.size() + fill);
            missing -= fill;
        }
        for (; missing > 0; missing -= kChunk)
            m_chunks << QList<Row>(qMin(missing, kChunk));
    }
    reindex();
}

void GridRows::insert(int row, Row value)
{
    if (m_chunks.isEmpty())
        m_chunks << QList<Row>();
    // The end of the store goes into the last chunk.
    const Place p = row >= m_size ? Place{int(m_chunks.size()) - 1, int(m_chunks.constLast().size())} : locate(row);
    QList<Row> &chunk = m_chunks[p.chunk];
    chunk.insert(p.offset, std::move(value));
    if (chunk.size() >= 2 * kChunk) {
        QList<Row> second = chunk.mid(kChunk);
        chunk.resize(kChunk);
        m_chunks.insert(p.chunk + 1, std::move(second));
    }
    reindex();
}

void GridRows::erase(int row)
{
    const Place p = locate(row);
    QList<Row> &chunk = m_chunks[p.chunk];
    chunk.remove(p.offset);
    if (chunk.isEmpty())
        m_chunks.remove(p.chunk);
    reindex();
}

#pragma once
#include <QList>
#include <QString>

// A grid's rows in chunks of about a thousand, each chunk shared on its own:
// a copy of the whole store shares every chunk, and a later change of one row
// copies only that row's chunk, not the whole log.
class GridRows
{
public:
    // One row's cells packed in one string (see GridModel).
    struct Row
    {
        QString packed;
    };

    int size() const { return m_size; }
    const Row &operator[](int row) const;
    // The row, its chunk made the store's own.
    Row &edit(int row);
    void resize(int rows);
    void insert(int row, Row value);
    void erase(int row);

private:
    static constexpr int kChunk = 1024;
    struct Place
    {
        int chunk, offset;
    };
    Place locate(int row) const;
    void reindex();

    QList<QList<Row>> m_chunks;
    QList<int> m_starts; // the first row of each chunk
    int m_size = 0;
};

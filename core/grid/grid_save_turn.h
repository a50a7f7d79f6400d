#pragma once
#include <QString>

// Saves (and loads) of one grid file run one at a time, in the order they were
// started, whatever thread carries them out. A turn is taken when the save is
// started; wait() blocks until every earlier turn of the same file has ended;
// the turn ends when the object is destroyed.
class GridSaveTurn
{
public:
    explicit GridSaveTurn(const QString &path);
    GridSaveTurn(GridSaveTurn &&other) noexcept;
    GridSaveTurn(const GridSaveTurn &) = delete;
    GridSaveTurn &operator=(const GridSaveTurn &) = delete;
    GridSaveTurn &operator=(GridSaveTurn &&) = delete;
    ~GridSaveTurn();

    void wait();
    // True while no later turn of the same file has been taken.
    bool isLast() const;

private:
    QString m_key;
    quint64 m_ticket = 0;
    bool m_active = false;
};

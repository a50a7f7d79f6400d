#include "core/grid/log_statistics.h"

#include "platform/grid_model.h"

#include <QSet>
#include <unordered_set>

std::optional<quint64> shortCellKey(QStringView v)
{
    if (v.size() > 8)
        return std::nullopt;
    quint64 key = 0;
    for (QChar c : v) {
        char16_t u = c.unicode();
        if (u == 0 || u >= 0x80)
            return std::nullopt;
        if (u >= 'A' && u <= 'Z')
            u += 'a' - 'A';
        key = (key << 8) | u;
    }
    return key;
}

namespace {

// Distinct values without regard to case.
class DistinctCells
{
public:
    void add(QStringView v)
    {
        if (const std::optional<quint64> key = shortCellKey(v))
            m_short.insert(*key);
        else
            m_long.insert(v.toString().toCaseFolded());
    }
    int size() const { return int(m_short.size() + m_long.size()); }

private:
    std::unordered_set<quint64> m_short;
    QSet<QString> m_long;
};

} // namespace

TEstadisticasLog EstadisticasLog(const GridModel &grid)
{
    DistinctCells seen[4];
    const int last = grid.RowCount() - 2;
    for (int r = 1; r <= last; ++r)
        for (int i = 0; i < 4; ++i)
            seen[i].add(grid.CellView(8 + i, r));
    TEstadisticasLog e;
    e.dxcc = seen[0].size();
    e.continentes = seen[1].size();
    e.zonascq = seen[2].size();
    e.zonasitu = seen[3].size();
    e.qsos = qMax(last, 0);
    return e;
}

TConfirmados cuentaConfirmados(const GridModel &grid)
{
    TConfirmados c;
    for (int r = 1; r < grid.RowCount(); ++r) {
        c.tarjetaEnviada += grid.CellView(14, r) == u"Y";
        c.tarjetaRecibida += grid.CellView(15, r) == u"Y";
        c.eqslEnviada += grid.CellView(17, r) == u"Y";
        c.eqslRecibida += grid.CellView(18, r) == u"Y";
    }
    return c;
}

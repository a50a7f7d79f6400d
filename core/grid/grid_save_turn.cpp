#include "core/grid/grid_save_turn.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QWaitCondition>

namespace {

struct Queue
{
    quint64 next = 0;    // ticket the next save gets
    quint64 serving = 0; // ticket whose save may run now
};

QMutex g_mutex;
QWaitCondition g_changed;
QHash<QString, Queue> g_queues;

} // namespace

GridSaveTurn::GridSaveTurn(const QString &path)
    : m_key(QFileInfo(path).absoluteFilePath()), m_active(true)
{
    QMutexLocker lock(&g_mutex);
    m_ticket = g_queues[m_key].next++;
}

GridSaveTurn::GridSaveTurn(GridSaveTurn &&other) noexcept
    : m_key(std::move(other.m_key)), m_ticket(other.m_ticket), m_active(other.m_active)
{
    other.m_active = false;
}

void GridSaveTurn::wait()
{
    if (!m_active)
        return;
    QMutexLocker lock(&g_mutex);
    while (g_queues[m_key].serving != m_ticket)
        g_changed.wait(&g_mutex);
}

bool GridSaveTurn::isLast() const
{
    if (!m_active)
        return false;
    QMutexLocker lock(&g_mutex);
    const auto it = g_queues.constFind(m_key);
    return it != g_queues.cend() && it->next == m_ticket + 1;
}

GridSaveTurn::~GridSaveTurn()
{
    if (!m_active)
        return;
    wait();
    QMutexLocker lock(&g_mutex);
    Queue &q = g_queues[m_key];
    if (++q.serving == q.next)
        g_queues.remove(m_key);
    g_changed.wakeAll();
}

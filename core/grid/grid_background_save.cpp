#include "core/grid/grid_background_save.h"

#include "app/main_window.h"
#include "core/grid/grid_file.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <atomic>
#include <optional>

namespace {
// Per file, the background save that has not begun writing yet.
QMutex g_waitingMutex;
QHash<QString, Tguardando *> g_waiting;
std::atomic<int> g_written{0};

QList<int> widthsOf(TStringGrid *grid)
{
    QList<int> widths;
    for (int c = 0; c < grid->ColCount(); ++c)
        widths << grid->ColWidths(c);
    return widths;
}
} // namespace

void Tguardando::Create(TStringGrid *AGrid, const QString &AFileName)
{
    if (AFileName.isEmpty() || !AGrid)
        return;
    const QString key = QFileInfo(AFileName).absoluteFilePath();
    {
        QMutexLocker lock(&g_waitingMutex);
        Tguardando *waiting = g_waiting.value(key);
        if (waiting && waiting->FTurn.isLast()) {
            waiting->FCells = AGrid->Model()->TakeSnapshot();
            waiting->FColWidths = widthsOf(AGrid);
            return;
        }
    }
    auto *save = new Tguardando(AGrid, AFileName);
    {
        QMutexLocker lock(&g_waitingMutex);
        g_waiting.insert(key, save);
    }
    save->Start();
}

int Tguardando::written()
{
    return g_written;
}

Tguardando::Tguardando(TStringGrid *AGrid, const QString &AFileName)
    : FFileName(AFileName), FKey(QFileInfo(AFileName).absoluteFilePath()), FColWidths(widthsOf(AGrid)),
      FCells(AGrid->Model()->TakeSnapshot()), FTurn(AFileName)
{
}

void Tguardando::Execute()
{
    FTurn.wait();
    GridModel::Snapshot cells;
    QList<int> widths;
    // The turn ends with this function, not with the object, whose deletion
    // waits for the user-interface thread.
    std::optional<GridSaveTurn> turn;
    {
        QMutexLocker lock(&g_waitingMutex);
        if (g_waiting.value(FKey) == this)
            g_waiting.remove(FKey);
        cells = std::move(FCells);
        widths = FColWidths;
        turn.emplace(std::move(FTurn));
    }
    const QByteArray bytes = encodeGridFile(cells, widths);
    cells = GridModel::Snapshot();
    QString error;
    const bool ok = writeFileAtomic(FFileName, bytes, &error);
    ++g_written;
    // Reported without waiting: the user-interface thread may itself be
    // waiting for this file's next turn.
    QMetaObject::invokeMethod(
        qApp,
        [path = FFileName, ok, error] {
            if (Form1)
                Form1->resultadoGuardado(path, ok, error);
        },
        Qt::QueuedConnection);
}

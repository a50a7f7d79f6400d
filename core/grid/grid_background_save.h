#pragma once
#include "core/grid/grid_save_turn.h"
#include "platform/grid_model.h"
#include "platform/worker.h"

#include <QList>

class TStringGrid;

// Background save of a grid: the cells, widths and path are taken together on
// the user-interface thread when the save is started; the file is written on
// the worker, after every earlier save of the same file. A save started while
// an earlier one of the same file still waits for its turn, with no other
// save or load of that file between them, replaces that one's cells: the
// newest cells hold every earlier change, so a burst of changes writes the
// file a few times, not once per change.
class Tguardando final : public Worker
{
    Q_OBJECT
public:
    // Starts the save and returns at once; an empty path writes nothing.
    static void Create(TStringGrid *AGrid, const QString &AFileName);
    // Files written by background saves since the program started.
    static int written();

private:
    Tguardando(TStringGrid *AGrid, const QString &AFileName);
    void Execute() override;

    QString FFileName;
    QString FKey;
    QList<int> FColWidths;
    GridModel::Snapshot FCells;
    GridSaveTurn FTurn;
};

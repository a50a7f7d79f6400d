#pragma once
#include "core/grid/grid_save_turn.h"
#include "platform/grid_model.h"
#include "platform/worker.h"

#include <QList>

class TStringGrid;

// Background save of a grid: the cells, widths and path are taken together on
// the user-interface thread when the save is started; the file is written on
// the worker, after every earlier save of the same file.
class Tguardando final : public Worker
{
    Q_OBJECT
public:
    // Starts the save and returns at once; an empty path writes nothing.
    static void Create(TStringGrid *AGrid, const QString &AFileName);

private:
    Tguardando(TStringGrid *AGrid, const QString &AFileName);
    void Execute() override;

    QString FFileName;
    QList<int> FColWidths;
    GridModel::Snapshot FCells;
    GridSaveTurn FTurn;
};

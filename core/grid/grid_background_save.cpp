#include "core/grid/grid_background_save.h"

#include "app/main_window.h"
#include "core/grid/grid_file.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QPointer>

void Tguardando::Create(TStringGrid *AGrid, const QString &AFileName)
{
    if (AFileName.isEmpty() || !AGrid)
        return;
    (new Tguardando(AGrid, AFileName))->Start();
}

Tguardando::Tguardando(TStringGrid *AGrid, const QString &AFileName)
    : FFileName(AFileName), FCells(AGrid->Model()->TakeSnapshot()), FTurn(AFileName)
{
    for (int c = 0; c < AGrid->ColCount(); ++c)
        FColWidths << AGrid->ColWidths(c);
}

void Tguardando::Execute()
{
    // The turn ends with this function, not with the object, whose deletion
    // waits for the user-interface thread.
    GridSaveTurn turn(std::move(FTurn));
    const QByteArray bytes = encodeGridFile(FCells, FColWidths);
    FCells = GridModel::Snapshot();
    turn.wait();
    QString error;
    const bool ok = writeFileAtomic(FFileName, bytes, &error);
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

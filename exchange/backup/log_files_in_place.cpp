#include "exchange/backup/log_files_in_place.h"

#include "app/main_window.h"
#include "core/grid/grid_save_turn.h"
#include "core/logbook/log_book_window.h"
#include "exchange/backup/staged_files.h"
#include "exchange/ports/received_texts.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <optional>

namespace {
bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

bool putLogFilesInPlace(StagedFiles &files, QString *error)
{
    // "---": no log book is open.
    const QString parameters = Form4->Label6->text() == u"---" ? QString() : Form4->Label6->text();
    const QString grid = parameters.isEmpty() ? QString() : rutagrd;
    bool openReplaced = false;
    for (const QString &target : files.targets())
        openReplaced = openReplaced || samePath(target, parameters) || samePath(target, grid);
    std::optional<GridSaveTurn> turn;
    if (openReplaced) {
        ReceivedTexts::runWaiting();
        turn.emplace(grid);
        turn->wait();
    }
    if (!files.commit(error))
        return false;
    turn.reset();
    if (openReplaced) {
        Form1->abreLibro(parameters);
        // What the slaves downloaded is not the master's log book any more.
        if (Form1->Master1->isChecked())
            Form1->despideEsclavos();
    }
    return true;
}

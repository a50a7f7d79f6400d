#include "exchange/backup/log_files_in_place.h"

#include "core/grid/open_log_file.h"
#include "core/grid/grid_save_turn.h"
#include "core/logbook/log_book_window.h"
#include "exchange/backup/staged_files.h"
#include "exchange/ports/received_texts.h"

#include <QFileInfo>
#include <QLabel>
#include <optional>

namespace {
bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

bool putLogFilesInPlace(StagedFiles &files, const std::function<void(const QString &parameters)> &reopen,
                        QString *error)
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
    if (openReplaced)
        reopen(parameters);
    return true;
}

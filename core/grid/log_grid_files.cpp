#include "app/main_window.h"

#include "core/grid/log_grid_files.h"
#include "core/grid/grid_save_turn.h"
#include "platform/dialogs.h"
#include "platform/pending_messages.h"
#include "platform/string_grid.h"

#include <QFile>

#include <new>

bool readLogGridFile(const QString &fileName, GridFileData &data, QString *error)
{
    enum class Outcome { Read, Unreadable, NotAGridFile };
    Outcome outcome = Outcome::Unreadable;
    QString why;
    // A save of this file started earlier ends first.
    GridSaveTurn turn(fileName);
    processPendingMessagesWhile([&] {
        turn.wait();
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            why = f.errorString();
            return;
        }
        // The size is checked against the counts before the file is read
        // whole, and a file too big for the memory left is refused, not dropped.
        try {
            if (!checkGridFileSize(f.size(), f.peek(kGridFileHeadBytes), &why)) {
                outcome = Outcome::NotAGridFile;
                return;
            }
            const QByteArray bytes = f.readAll();
            if (f.error() != QFileDevice::NoError) {
                why = f.errorString();
                return;
            }
            outcome = decodeGridFile(bytes, data, &why) ? Outcome::Read : Outcome::NotAGridFile;
        } catch (const std::bad_alloc &) {
            data = GridFileData();
            why = QString::fromUtf8("no hay memoria suficiente para leerlo");
        }
    });
    if (outcome == Outcome::Read)
        return true;
    if (error)
        *error = why;
    if (outcome == Outcome::NotAGridFile)
        Dialogs::showMessage("Este log contiene errores...");
    return false;
}

void putGridFile(TStringGrid *grid, const GridFileData &data)
{
    GridModel *model = grid->Model();
    model->BeginUpdate();
    grid->SetColCount(data.cols);
    grid->SetRowCount(data.rows);
    model->PutRows(0, data.cells);
    model->SetFixedRows(1);
    model->EndUpdate();
    for (int c = 0; c < data.cols; ++c)
        grid->SetColWidths(c, data.widths[c]);
}

bool TForm1::LoadStringGrid(TStringGrid *grid, const QString &fileName, QString *error)
{
    GridFileData data;
    if (!readLogGridFile(fileName, data, error))
        return false;
    putGridFile(grid, data);
    processPendingMessages();
    return true;
}

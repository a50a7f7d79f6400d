#include "app/main_window.h"

#include "core/grid/grid_file.h"
#include "core/grid/grid_save_turn.h"
#include "platform/dialogs.h"
#include "platform/pending_messages.h"
#include "platform/string_grid.h"

#include <QFile>

#include <new>

bool TForm1::LoadStringGrid(TStringGrid *grid, const QString &fileName, QString *error)
{
    GridFileData data;
    {
        // A save of this file still under way finishes first.
        GridSaveTurn turn(fileName);
        turn.wait();
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        // The size is checked against the counts before the file is read
        // whole, and a file too big for the memory left is refused, not dropped.
        try {
            if (!checkGridFileSize(f.size(), f.peek(kGridFileHeadBytes), error)) {
                Dialogs::showMessage("Este log contiene errores...");
                return false;
            }
            const QByteArray bytes = f.readAll();
            if (f.error() != QFileDevice::NoError) {
                if (error)
                    *error = f.errorString();
                return false;
            }
            if (!decodeGridFile(bytes, data, error)) {
                Dialogs::showMessage("Este log contiene errores...");
                return false;
            }
        } catch (const std::bad_alloc &) {
            if (error)
                *error = QString::fromUtf8("no hay memoria suficiente para leerlo");
            return false;
        }
    }
    GridModel *model = grid->Model();
    model->BeginUpdate();
    grid->SetColCount(data.cols);
    grid->SetRowCount(data.rows);
    QList<QStringView> cells(data.cols);
    for (int r = 0; r < data.rows; ++r) {
        for (int c = 0; c < data.cols; ++c)
            cells[c] = data.cell(c, r);
        model->SetRowCells(r, cells);
    }
    model->SetFixedRows(1);
    model->EndUpdate();
    for (int c = 0; c < data.cols; ++c)
        grid->SetColWidths(c, data.widths[c]);
    processPendingMessages();
    return true;
}

#include "core/grid/log_book.h"

#include "core/grid/grid_background_save.h"
#include "core/grid/grid_file.h"
#include "core/grid/grid_save_turn.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"

QString rutagrd;

bool LogBook::save(TStringGrid *grid, const QString &fileName)
{
    if (fileName.isEmpty() || !grid)
        return false;
    GridSaveTurn turn(fileName);
    QList<int> widths;
    for (int c = 0; c < grid->ColCount(); ++c)
        widths << grid->ColWidths(c);
    const QByteArray bytes = encodeGridFile(*grid->Model(), widths);
    turn.wait();
    QString error;
    const bool ok = writeFileAtomic(fileName, bytes, &error);
    saveResult(fileName, ok, error);
    return ok;
}

bool LogBook::save()
{
    return save(m_grid, rutagrd);
}

void LogBook::saveLater()
{
    Tguardando::Create(m_grid, rutagrd);
}

void LogBook::saveResult(const QString &path, bool ok, const QString &error)
{
    if (ok) {
        m_saveFailing = false;
        return;
    }
    if (m_status)
        m_status("Error guardando el log");
    if (m_saveFailing)
        return;
    m_saveFailing = true;
    Dialogs::error("No se ha podido guardar el log " + path + ": " + error);
}

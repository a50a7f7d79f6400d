#include "core/grid/log_book.h"

#include "platform/dialogs.h"
#include "platform/string_grid.h"

#include <exception>

bool LogBook::appendRows(const GridModel *filas)
{
    GridModel *grid = m_cells;
    if (!filas || filas->ColCount() != grid->ColCount()) {
        Dialogs::error("Los contactos no se han importado.");
        return false;
    }
    const int marca = grid->RowCount() - 1;
    const QStringList filaMarca = grid->Rows(marca);
    const int seleccion = m_grid->Row();
    const int n = filas->RowCount();
    const auto deshaz = [&] {
        grid->BeginUpdate();
        grid->SetRowCount(marca + 1);
        grid->SetRowCells(marca, filaMarca);
        grid->EndUpdate();
        m_grid->SetRow(seleccion);
    };
    try {
        grid->BeginUpdate();
        grid->SetRowCount(marca + n + 1);
        grid->PutRows(marca, filas->TakeSnapshot());
        if (n > 0)
            grid->SetRowCells(marca + n, QStringList{QStringLiteral(">>")});
        grid->EndUpdate();
    } catch (const std::exception &) {
        grid->EndUpdate();
        deshaz();
        Dialogs::error("Los contactos no se han importado.");
        return false;
    }
    if (n > 0)
        m_grid->SetRow(grid->RowCount() - 2);
    if (!save()) {
        deshaz();
        Dialogs::error("No se ha podido guardar el log: los contactos no se han importado.");
        return false;
    }
    return true;
}

#include "app/main_window.h"

#include "core/logbook/log_book_file.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"

#include <QComboBox>
#include <QFrame>

namespace {
// The imported QSOs read whole, as an added one does: shown columns widen to
// them (never narrow), and a log that had no QSO hides the Unix time as its
// first add does.
void ajustaColumnasImportadas(TForm1 *f, bool primeras)
{
    TStringGrid *grid = f->StringGrid1;
    for (int c = 0; c < grid->ColCount(); ++c) {
        const int antes = grid->ColWidths(c);
        if (antes <= 0)
            continue;
        f->AutoSizeCol(grid, c);
        if (grid->ColWidths(c) < antes)
            grid->SetColWidths(c, antes);
    }
    if (primeras)
        grid->SetColWidths(13, 0);
}
} // namespace

void TForm1::empiezaImportacion()
{
    m_importando = true;
}

bool TForm1::terminaImportacion(const GridModel *filas)
{
    struct Fin
    {
        TForm1 *f;
        ~Fin()
        {
            f->m_importando = false;
            if (!f->m_anadiendo && !f->m_altasPendientes.empty())
                f->anadeEnOrden(false);
        }
    } fin{this};
    GridModel *grid = StringGrid1->Model();
    if (!filas || filas->ColCount() != grid->ColCount()) {
        Dialogs::error("Los contactos no se han importado.");
        return false;
    }
    const int marca = grid->RowCount() - 1;
    const QStringList filaMarca = grid->Rows(marca);
    const int seleccion = StringGrid1->Row();
    const int n = filas->RowCount();
    const auto deshaz = [&] {
        grid->BeginUpdate();
        grid->SetRowCount(marca + 1);
        grid->SetRowCells(marca, filaMarca);
        grid->EndUpdate();
        StringGrid1->SetRow(seleccion);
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
        StringGrid1->SetRow(grid->RowCount() - 2);
    if (!SaveStringGrid(StringGrid1, rutagrd)) {
        deshaz();
        Dialogs::error("No se ha podido guardar el log: los contactos no se han importado.");
        return false;
    }
    if (n > 0)
        ajustaColumnasImportadas(this, marca == 1);
    progresivo = logbook::nextSerial(*grid);
    ComboBox4->setEnabled(grid->RowCount() >= 4);
    ComboBox5->setEnabled(grid->RowCount() >= 4);
    dameconfirmados();
    Button1Click();
    if (!Panel11->isHidden())
        RecalcularPuntos1Click();
    return true;
}

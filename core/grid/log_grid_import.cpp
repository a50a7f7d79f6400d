#include "app/main_window.h"

#include "core/grid/log_book.h"
#include "core/logbook/log_book_file.h"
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
    const int marca = StringGrid1->RowCount() - 1;
    if (!libro->appendRows(filas))
        return false;
    if (filas->RowCount() > 0)
        ajustaColumnasImportadas(this, marca == 1);
    GridModel *grid = StringGrid1->Model();
    progresivo = logbook::nextSerial(*grid);
    ComboBox4->setEnabled(grid->RowCount() >= 4);
    ComboBox5->setEnabled(grid->RowCount() >= 4);
    dameconfirmados();
    Button1Click();
    if (!Panel11->isHidden())
        RecalcularPuntos1Click();
    return true;
}

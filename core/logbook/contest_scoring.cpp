#include "app/main_window.h"

#include "core/geo/data_window.h"
#include "core/grid/log_book.h"
#include "core/logbook/scoring.h"
#include "platform/string_grid.h"

#include <QFrame>
#include <QLabel>

namespace {

scoring::ScoreSheet readSheet(const TStringGrid &grid)
{
    scoring::ScoreSheet sheet;
    for (int c = 0; c < scoring::ScoreSheet::kCols; ++c)
        for (int r = 0; r < scoring::ScoreSheet::kRows; ++r)
            sheet.setCell(c, r, grid.Cells(c, r));
    return sheet;
}

void writeSheet(TStringGrid &grid, const scoring::ScoreSheet &sheet)
{
    for (int c = 0; c < scoring::ScoreSheet::kCols; ++c)
        for (int r = 0; r < scoring::ScoreSheet::kRows; ++r)
            grid.SetCells(c, r, sheet.cell(c, r));
}

scoring::Params scoringParams(const TForm1 &f)
{
    return {f.puntosea, f.puntosdx, f.multidx, f.multimatricula, f.multiea, f.distritos, f.distritosea};
}

// A call whose prefix row holds a bad position has no entity and scores nothing.
scoring::EntityLookup entityLookup()
{
    return [](const QString &call) -> std::optional<QString> {
        const DatosPrefijoResult r = Form2->prefijos().DatosPrefijo(call);
        if (!r.error.isEmpty())
            return std::nullopt;
        return r.datos.dxcc;
    };
}

} // namespace

QString TForm1::damematri(const QString &dato)
{
    return scoring::damematri(dato);
}

void TForm1::sumapuntos()
{
    scoring::ScoreSheet sheet = readSheet(*StringGrid2);
    sheet.sumapuntos();
    writeSheet(*StringGrid2, sheet);
}

void TForm1::sumamultiplicador()
{
    scoring::ScoreSheet sheet = readSheet(*StringGrid2);
    sheet.sumamultiplicador();
    writeSheet(*StringGrid2, sheet);
}

void TForm1::recalcula(const QString &indi, const QString &banda, const QString &fecha, const QString &matricula,
                       int inicio)
{
    // A call the prefix lookup cannot place scores nothing.
    const std::optional<QString> entity = entityLookup()(indi);
    if (!entity)
        return;
    const scoring::BlockValues values = scoring::blocksByScan(scoring::scoringRows(*StringGrid1->Model()), inicio, indi, banda, fecha,
                                                              matricula, *entity, scoringParams(*this));
    scoring::ScoreSheet sheet = readSheet(*StringGrid2);
    sheet.apply(banda, values);
    writeSheet(*StringGrid2, sheet);
    Label67->setText(sheet.label());
}

void TForm1::RecalcularPuntos1Click()
{
    if (Panel11->isHidden())
        return;
    // Scored into a fresh sheet: the grid changes only once the whole log is done.
    const scoring::ScoreSheet sheet = libro->rescore(readSheet(*StringGrid2), entityLookup(), scoringParams(*this));
    writeSheet(*StringGrid2, sheet);
    Label67->setText(sheet.label());
}

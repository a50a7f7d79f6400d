#include "app/main_window.h"

#include "core/grid/log_book.h"
#include "platform/string_grid.h"

#include <QAction>

namespace {
bool isQsoRow(const TStringGrid *grid, int row)
{
    return row > 0 && row < grid->RowCount() - 1;
}
} // namespace

void TForm1::StringGrid1SelectCell(int row)
{
    if (!isQsoRow(StringGrid1, row) || row == FLastRowInfo)
        return;
    FLastRowInfo = row;
    emit contactoSeleccionado(row, StringGrid1->Cells(1, row), StringGrid1->Cells(4, row));
}

bool TForm1::StringGrid1MouseUp(const QPoint &pos)
{
    const int viewRow = StringGrid1->rowAt(pos.y());
    if (viewRow < 0)
        return false;
    const int row = viewRow + StringGrid1->FixedRows();
    if (row == StringGrid1->RowCount() - 1) {
        StringGrid1->SetRow(row);
        return false;
    }
    if (!isQsoRow(StringGrid1, row))
        return false;
    preparaPopup(row);
    return true;
}

void TForm1::preparaPopup(int row)
{
    StringGrid1->SetRow(row);
    const QList<QAction *> qslItems = {eQSLEnviada1, eQSLRecibida1, EnviaraColadeImpresin1, ConfirmarImprimirQSL1,
                                       QSLEnviada1, QSLRecibida1};
    if (esEsclavo()) {
        for (QAction *a : qslItems + QList<QAction *>{EnviarleeQSL1, EnviarleMyeQSL1, VerenMyeQSL1})
            a->setEnabled(false);
        return;
    }
    const bool cb = StringGrid1->Cells(4, row) == "11M";
    EnviarleMyeQSL1->setEnabled(cb);
    VerenMyeQSL1->setEnabled(cb);
    EnviarleeQSL1->setEnabled(!cb);
    QRZcom1->setEnabled(!cb);
    HamQTHcom1->setEnabled(!cb);
    for (QAction *a : qslItems)
        a->setEnabled(true);
}

void TForm1::marcaQSL(int column)
{
    const int row = StringGrid1->Row();
    if (!isQsoRow(StringGrid1, row))
        return;
    StringGrid1->SetCells(column, row, "Y");
    dameconfirmados();
    libro->save();
}

void TForm1::EditarQSO1Click()
{
    const int row = StringGrid1->Row();
    if (isQsoRow(StringGrid1, row))
        emit editarQSO(row);
}

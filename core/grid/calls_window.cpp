#include "core/grid/calls_window.h"

#include "core/grid/log_book.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QHeaderView>
#include <QVBoxLayout>

TForm17 *Form17 = nullptr;

TForm17::TForm17(QWidget *parent)
    : QDialog(parent)
{
    Form17 = this;
    buildUi();
}

void TForm17::buildUi()
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new TStringGrid(this, 6, 1);
    StringGrid1->Model()->SetFixedRows(0);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->SetDefaultRowHeight(18);
    // The last column keeps the QSO's row in the log, for the double click only.
    const int widths[] = {93, 79, 64, 64, 60, -1};
    for (int c = 0; c < 6; ++c)
        StringGrid1->SetColWidths(c, widths[c]);
    layout->addWidget(StringGrid1);
    resize(380, 220);
    onEvent(StringGrid1, &TStringGrid::DblClick, this, [this] { StringGrid1DblClick(); });
}

void TForm17::muestraQSOs(const QString &call)
{
    setWindowTitle(QString::fromUtf8("QSO`s con: ") + call);
    GridModel *grid = StringGrid1->Model();
    grid->BeginUpdate();
    grid->ClearCells();
    grid->SetRowCount(1);
    const GridModel &log = libro->cells();
    for (int r = 1; r < log.RowCount() - 1; ++r) {
        if (log.CellView(1, r) != call)
            continue;
        const int row = grid->RowCount() - 1;
        grid->SetRowCells(row, QStringList{call, log.Cells(3, r), log.Cells(2, r), log.Cells(4, r),
                                           log.Cells(5, r), QString::number(r)});
        grid->SetRowCount(row + 2);
    }
    grid->EndUpdate();
    show();
}

void TForm17::StringGrid1DblClick()
{
    const int row = StringGrid1->Row();
    const QString stored = StringGrid1->Cells(5, row);
    if (stored.isEmpty())
        return;
    bool ok = false;
    const int logRow = stored.toInt(&ok);
    TStringGrid *log = libro->grid();
    // Deletes and sorts since the list was made may have moved the QSO.
    if (!ok || logRow < 1 || logRow > log->RowCount() - 2 || log->Cells(1, logRow) != StringGrid1->Cells(0, row))
        return;
    log->SetRow(logRow);
}

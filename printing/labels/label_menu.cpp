#include "app/main_window.h"

#include "platform/dialogs.h"
#include "platform/string_grid.h"
#include "printing/labels/label_queue_window.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
void muestraCola()
{
    Form28->Edit2->setText(Form1->Label40->text());
    Form28->show();
    Form28->raise();
}
} // namespace

void TForm1::GeneraretiquetasdeQSL1Click()
{
    Form28->vaciaCola();
    Form28->llenaDesdeLog(OperatorFill::Always);
    muestraCola();
}

void TForm1::AbrirEtiquetado1Click()
{
    muestraCola();
}

void TForm1::EnviaraColadeImpresin1Click()
{
    const int row = StringGrid1->Row();
    // Only a QSO row: not the titles nor the end marker.
    if (row < 1 || row > StringGrid1->RowCount() - 2)
        return;
    TStringGrid *queue = Form28->StringGrid1;
    QStringList cells = queueRow(StringGrid1->Model()->TakeSnapshot(), row, OperatorFill::None);
    const int last = queue->RowCount() - 1;
    queue->Model()->SetRowCells(last, cells);
    queue->SetRowCount(last + 2);
    queue->Model()->SetRowCells(last + 1, QStringList());
    muestraCola();
}

void TForm1::LimiparColadeImpresin1Click()
{
    Form28->vaciaCola();
    Form28->show();
    Form28->raise();
}

void TForm1::SpeedButton9Click()
{
    if (slaveGuard("En modo Esclavo no puedes utilizar esto..."))
        return;
    PopupMenuEtiquetas->popup(QCursor::pos());
}

#include "app/main_window.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/string_grid.h"
#include "printing/labels/label_queue_window.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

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
    Form28->encolaFila(row);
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

void TForm1::connectLabelMenus()
{
    onEvent(EtiquetarTodo1, &QAction::triggered, this, [this] { GeneraretiquetasdeQSL1Click(); });
    onEvent(GeneraretiquetasdeQSL1, &QAction::triggered, this, [this] { GeneraretiquetasdeQSL1Click(); });
    onEvent(AbrirEtiquetado1, &QAction::triggered, this, [this] { AbrirEtiquetado1Click(); });
    onEvent(EnviaraColadeImpresin1, &QAction::triggered, this, [this] { EnviaraColadeImpresin1Click(); });

    PopupMenuEtiquetas = new QMenu(this);
    Etiquetartodoellibroactual2 = PopupMenuEtiquetas->addAction("&Etiquetar todo el libro actual");
    AbrirColadeImpresin1 = PopupMenuEtiquetas->addAction(QString::fromUtf8("&Abrir Cola de Impresión"));
    LimiparColadeImpresin1 = PopupMenuEtiquetas->addAction(QString::fromUtf8("&Limipar Cola de Impresión"));
    onEvent(Etiquetartodoellibroactual2, &QAction::triggered, this, [this] { GeneraretiquetasdeQSL1Click(); });
    onEvent(AbrirColadeImpresin1, &QAction::triggered, this, [this] { AbrirEtiquetado1Click(); });
    onEvent(LimiparColadeImpresin1, &QAction::triggered, this, [this] { LimiparColadeImpresin1Click(); });
    onEvent(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
}

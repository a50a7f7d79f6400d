#include "core/geo/cb_statistics_window.h"

#include "core/geo/cb_statistics.h"
#include "core/geo/data_window.h"
#include "platform/dialogs.h"
#include "platform/grid_model.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm35 *Form35 = nullptr;

namespace {
const QColor kTrabajada(128, 255, 255);
const QColor kConfirmada(0, 255, 0);
} // namespace

TForm35::TForm35(QWidget *parent)
    : QDialog(parent)
{
    Form35 = this;
    setObjectName("Form35");
    setWindowTitle(QString::fromUtf8("Estadísticas CB27"));
    buildUi();
}

void TForm35::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(QString::fromUtf8("División"), this), 0, 0);
    cabecera->addWidget(new QLabel("Nombre de la Entidad", this), 0, 1);
    cabecera->addWidget(new QLabel("Estado", this), 0, 2);
    Button1 = new QPushButton("Actualizar", this);
    cabecera->addWidget(Button1, 0, 3);
    cabecera->setColumnMinimumWidth(0, 47);
    cabecera->setColumnMinimumWidth(1, 231);
    cabecera->setColumnMinimumWidth(2, 84);
    layout->addLayout(cabecera);

    StringGrid1 = new TStringGrid(this, 3, 0);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->Model()->SetFixedRows(0);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->SetColWidths(0, 47);
    StringGrid1->SetColWidths(1, 231);
    StringGrid1->SetColWidths(2, 84);
    StringGrid1->SetDefaultRowHeight(20);
    QPalette p = StringGrid1->palette();
    p.setColor(QPalette::Base, kTrabajada);
    StringGrid1->setPalette(p);
    // Status colours: worked in the grid's own colour, confirmed in lime.
    GridModel *model = StringGrid1->Model();
    model->cellStyle = [model](int col, int row, int role) -> QVariant {
        if (col != 2 || role != Qt::BackgroundRole)
            return {};
        const QStringView estado = model->CellView(col, row);
        if (estado == u"Trabajada")
            return kTrabajada;
        if (estado == u"Confirmada")
            return kConfirmada;
        return {};
    };
    layout->addWidget(StringGrid1);
    resize(420, 480);

    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm35::Button1Click()
{
    const GridModel *cells = log;
    const CbEstadisticas stats = cbEstadisticas(
        Form2->divisiones(), [cells](int col, int row) { return cells->Cells(col, row); }, cells->RowCount());

    GridModel *model = StringGrid1->Model();
    model->BeginUpdate();
    model->SetRowCount(0);
    model->SetRowCount(int(stats.filas.size()));
    for (int row = 0; row < stats.filas.size(); ++row) {
        const CbDivisionEstado &f = stats.filas[row];
        model->SetRowCells(row, QStringList{f.numero, f.nombre, f.estado});
    }
    model->EndUpdate();
    Dialogs::showMessage(cbEstadisticasMensaje(stats));
}

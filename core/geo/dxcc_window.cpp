#include "core/geo/dxcc_window.h"

#include "app/main_window.h"
#include "core/geo/data_window.h"
#include "core/geo/dxcc_matrix.h"
#include "platform/guard.h"
#include "platform/string_grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TForm34 *Form34 = nullptr;

namespace {

const char *const kBandas[kDxccBandas] = {"160", "80", "60", "40", "30", "20", "17", "15",
                                          "12",  "10", "6",  "4",  "2",  "70", "23", "13"};
const char *const kModos[kDxccModos] = {"AM", "FM", "SSB", "CW", "MGM"};

QColor colorDe(DxccEstado estado)
{
    switch (estado) {
    case DxccEstado::Trabajado:
        return QColor(0, 128, 0);
    case DxccEstado::Confirmado:
        return QColor(0, 255, 0);
    case DxccEstado::NoTrabajado:
        break;
    }
    return Qt::white;
}

QLabel *celda(QWidget *parent, DxccEstado estado)
{
    auto *c = new QLabel(parent);
    c->setFixedSize(24, 16);
    c->setFrameShape(QFrame::Box);
    c->setAutoFillBackground(true);
    QPalette p = c->palette();
    p.setColor(QPalette::Window, colorDe(estado));
    c->setPalette(p);
    return c;
}

void pintar(QLabel *c, DxccEstado estado)
{
    QPalette p = c->palette();
    p.setColor(QPalette::Window, colorDe(estado));
    c->setPalette(p);
}

} // namespace

TForm34::TForm34(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    Form34 = this;
    setObjectName("Form34");
    setWindowTitle("Control DXCC");
    buildUi();
    FormCreate();
}

void TForm34::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel("Selecciona Entidad", this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumContentsLength(30);
    arriba->addWidget(ComboBox1, 1);
    layout->addLayout(arriba);

    auto *matriz = new QGridLayout;
    for (int b = 0; b < kDxccBandas; ++b)
        matriz->addWidget(new QLabel(kBandas[b], this), 0, b + 1, Qt::AlignHCenter);
    for (int m = 0; m < kDxccModos; ++m) {
        matriz->addWidget(new QLabel(kModos[m], this), m + 1, 0);
        for (int b = 0; b < kDxccBandas; ++b) {
            QLabel *c = celda(this, DxccEstado::NoTrabajado);
            c->setObjectName(QString("Shape%1").arg(kDxccModos * b + m + 1));
            m_shapes[size_t(kDxccModos * b + m)] = c;
            matriz->addWidget(c, m + 1, b + 1);
        }
    }
    layout->addLayout(matriz);

    auto *leyenda = new QHBoxLayout;
    const std::pair<DxccEstado, const char *> claves[] = {{DxccEstado::NoTrabajado, "DXCC No trabajado"},
                                                          {DxccEstado::Trabajado, "DXCC Trabajado"},
                                                          {DxccEstado::Confirmado, "DXCC Confirmado"}};
    for (const auto &[estado, texto] : claves) {
        leyenda->addWidget(celda(this, estado));
        leyenda->addWidget(new QLabel(texto, this));
    }
    leyenda->addStretch();
    layout->addLayout(leyenda);

    onEvent(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
}

void TForm34::FormCreate()
{
    ComboBox1->clear();
    ComboBox1->addItems(dxccEntityList(Form2->prefijos()));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

void TForm34::ComboBox1Change()
{
    const QString code = dxccCodeOfItem(ComboBox1->currentText());
    const TStringGrid *log = Form1->StringGrid1;
    const DxccMatriz m =
        dxccMatrix(code, [log](int col, int row) { return log->Cells(col, row); }, log->RowCount());
    for (size_t i = 0; i < m.size(); ++i)
        pintar(m_shapes[i], m[i]);
}

void TForm34::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (Form1)
        move(Form1->geometry().center() - rect().center());
}

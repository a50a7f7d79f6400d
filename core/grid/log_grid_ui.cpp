#include "app/main_window.h"

#include "core/grid/log_book.h"

#include "core/grid/log_search.h"
#include "core/grid/visible_columns_window.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/label_slot.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *const kHeaders[30] = {
    "Numeral", "Distintivo", "UTC", "Fecha", "Banda", "Modo", "RST E.", "RST R.", "DXCC", "Cont.",
    "CQ", "ITU", "Operador", "UNIX", "QSL Env", "QSL Rec", "QSL Vía", "eQSL En.", "eQSL Rc.", "Nombre",
    "Dirección 1", "Dirección 2", "C.P.", "País", "Locator", "Email", "QSL info", "Comentarios",
    "Diplomas", "Frecuencia"};

void writeHeaders(TStringGrid *grid)
{
    for (int c = 0; c < 30; ++c)
        grid->SetCells(c, 0, QString::fromUtf8(kHeaders[c]));
}

QLabel *statistic(QGridLayout *layout, int row, int col, const char *caption)
{
    auto *value = new QLabel("--");
    layout->addWidget(new QLabel(QString::fromUtf8(caption)), row, col);
    // The counts change with every QSO: each new count repaints its label only.
    layout->addWidget(new LabelSlot(value), row, col + 1);
    return value;
}
} // namespace

void TForm1::buildLogGrid()
{
    PanelLog = new QWidget(this);
    auto *layout = new QHBoxLayout(PanelLog);
    layout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new TStringGrid(PanelLog, 30, 2);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->SetDefaultRowHeight(15);
    libro = std::make_unique<LogBook>(StringGrid1, [this](const QString &texto) { StatusBar1->SetPanel(5, texto); });
    libro->onShowConfirmed([this] { dameconfirmados(); });
    writeHeaders(StringGrid1);
    layout->addWidget(StringGrid1, 1);

    // The search column is as wide as a long call with prefix and suffix.
    auto *lado = new QWidget(PanelLog);
    lado->setFixedWidth(lado->fontMetrics().horizontalAdvance("VP2E/EA1ABCD/QRP") + 40);
    auto *side = new QVBoxLayout(lado);
    side->setContentsMargins(0, 0, 0, 0);
    Label68 = new QLabel("Buscar Indicativo:", PanelLog);
    side->addWidget(Label68);
    Edit6 = new QLineEdit(PanelLog);
    Edit6->setObjectName("Edit6");
    side->addWidget(Edit6);
    ListBox1 = new QListWidget(PanelLog);
    ListBox1->setObjectName("ListBox1");
    side->addWidget(ListBox1, 1);
    auto *stats = new QGridLayout;
    Label37 = statistic(stats, 0, 0, "Contactos:");
    Label34 = statistic(stats, 1, 0, "DXCCs:");
    Label42 = statistic(stats, 2, 0, "Continentes:");
    Label44 = statistic(stats, 3, 0, "Zonas CQ:");
    Label46 = statistic(stats, 4, 0, "Zonas ITU:");
    Label61 = statistic(stats, 5, 0, "Enviados:");
    Label64 = statistic(stats, 6, 0, "Digital:");
    Label65 = statistic(stats, 7, 0, "Tarjeta:");
    Label57 = statistic(stats, 8, 0, "Confirmados:");
    Label58 = statistic(stats, 9, 0, "Digital:");
    Label59 = statistic(stats, 10, 0, "Tarjeta:");
    side->addLayout(stats);
    Button1 = new QPushButton(PanelLog);
    Button1->hide();
    layout->addWidget(lado);
    PanelLog->setMinimumWidth(400);
}

void TForm1::connectLogGrid()
{
    EditarQSO1 = PopupMenu1->addAction("&Editar QSO");
    EliminarQSO1 = PopupMenu1->addAction("Eli&minar QSO");
    PopupMenu1->addSeparator();
    QSLEnviada1 = PopupMenu1->addAction("QSL Enviada");
    QSLRecibida1 = PopupMenu1->addAction("QSL Recibida");
    eQSLEnviada1 = PopupMenu1->addAction("eQSL Enviada");
    eQSLRecibida1 = PopupMenu1->addAction("eQSL Recibida");
    PopupMenu1->addSeparator();
    EnviarleeQSL1 = PopupMenu1->addAction("Enviarle e&QSL");
    EnviarleMyeQSL1 = PopupMenu1->addAction("Enviarle &MyeQSL");
    QRZcom1 = PopupMenu1->addAction("Ver en QR&Z.com");
    HamQTHcom1 = PopupMenu1->addAction("Ver en &HamQTH.com");
    VerenMyeQSL1 = PopupMenu1->addAction("Ver en M&yeQSL");
    EnviaraColadeImpresin1 = PopupMenu1->addAction(QString::fromUtf8("Enviar a Cola de &Impresión"));

    onEvent(EditarQSO1, &QAction::triggered, this, [this] { EditarQSO1Click(); });
    onEvent(EliminarQSO1, &QAction::triggered, this, [this] { EliminarQSO1Click(); });
    const std::pair<QAction *, int> flags[] = {
        {QSLEnviada1, 14}, {QSLRecibida1, 15}, {eQSLEnviada1, 17}, {eQSLRecibida1, 18}};
    for (const auto &[action, column] : flags)
        onEvent(action, &QAction::triggered, this, [this, column = column] { marcaQSL(column); });
    onEvent(VerColumnas1, &QAction::triggered, this, [] { Dialogs::showModal(Form37); });
    onEvent(ReEnumerarlog1, &QAction::triggered, this, [this] { ReEnumerarlog1Click(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    onEvent(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (StringGrid1MouseUp(pos))
            PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
    });
    onEvent(StringGrid1, &TStringGrid::SelectCell, this, [this](int, int row) { StringGrid1SelectCell(row); });
    onEvent(StringGrid1, &TStringGrid::DblClick, this, [this] { EditarQSO1Click(); });

    ComboBox4->addItems({QString::fromUtf8("Número de Contacto"), "Fecha y Hora", "Indicativo", "Banda", "Modo",
                         "DXCC", "Continente", "Zona CQ", "Zona ITU", "Operador", "eQSL Rc.", "QSL Rc.",
                         "Diplomas"});
    ComboBox4->setCurrentIndex(-1);
    // No log yet: nothing to sort until it holds two QSOs.
    ComboBox4->setEnabled(false);
    ComboBox5->setEnabled(false);
    onEvent(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { ordenaLog(); });
    onEvent(ComboBox5, &QComboBox::currentIndexChanged, this, [this] { ordenaLog(); });

    connectSearchBox(this);
}

void TForm1::BorraLog()
{
    GridModel *model = StringGrid1->Model();
    if (model->ColCount() == 0 || model->RowCount() == 0) {
        StringGrid1->SetColCount(5);
        StringGrid1->SetRowCount(5);
    }
    model->ClearCells();
    StringGrid1->SetRowCount(2);
    if (StringGrid1->ColCount() < 30)
        StringGrid1->SetColCount(30);
    writeHeaders(StringGrid1);
    colocacolumnas();
    emit logBorrado();
    for (QLabel *l : {Label37, Label34, Label42, Label44, Label46, Label61, Label64, Label65, Label57, Label58,
                      Label59})
        l->setText("--");
}

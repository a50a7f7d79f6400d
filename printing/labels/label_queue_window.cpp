#include "printing/labels/label_queue_window.h"

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "printing/labels/label_models.h"
#include "printing/labels/label_sheet_window.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TForm28 *Form28 = nullptr;

namespace {
const char *const kFiltro = "Cola de Impresión de Et. (*.cie)|*.cie";
constexpr int kLogoWidth = 40;
constexpr int kLogoHeight = 64;
const int kWidths[kQueueColumns] = {40, 90, 80, 80, 45, 50, 55, 40, 40, 80};
const char *const kTitles[kQueueColumns] = {"Impr.", "Para", "Vía", "Fecha", "UTC",
                                            "Banda", "Modo", "RST", "QSL", "Estación"};

// The queue grid holds the rows, then its empty last row.
void ponFilas(TStringGrid *grid, const std::vector<QStringList> &rows)
{
    GridModel *model = grid->Model();
    model->BeginUpdate();
    grid->SetRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        model->SetRowCells(int(i), rows[i]);
    model->SetRowCells(int(rows.size()), QStringList());
    model->EndUpdate();
}
} // namespace

TForm28::TForm28(QWidget *parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    Form28 = this;
    setWindowTitle(QString::fromUtf8("Cola de Impresión de Etiquetas"));
    buildUi();
    vaciaCola();
}

void TForm28::buildUi()
{
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    const auto tool = [this, tools](const char *text, const char *hint) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        tools->addWidget(b);
        return b;
    };
    SpeedButton1 = tool("Abrir", "Abrir fichero con cola de impresión");
    SpeedButton2 = tool("Guardar", "Guardar fichero con cola de impresión");
    SpeedButton3 = tool("Limpiar", "Limpiar la Cola de impresión");
    SpeedButton4 = tool("Preprocesar Cola", "Procesar la cola de impresión para ser impresa");
    tools->addStretch(1);
    layout->addLayout(tools);

    auto *middle = new QHBoxLayout;
    auto *queue = new QVBoxLayout;
    auto *titles = new QHBoxLayout;
    titles->setSpacing(0);
    titles->setContentsMargins(1, 0, 0, 0);
    StringGrid1 = new TStringGrid(this, kQueueColumns, 1);
    StringGrid1->Model()->SetFixedRows(0);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->setToolTip("Doble click para imprimir o no...");
    for (int c = 0; c < kQueueColumns; ++c) {
        StringGrid1->SetColWidths(c, kWidths[c]);
        auto *t = new QLabel(QString::fromUtf8(kTitles[c]), this);
        t->setFixedWidth(kWidths[c]);
        titles->addWidget(t);
    }
    titles->addStretch(1);
    queue->addLayout(titles);
    queue->addWidget(StringGrid1, 1);
    middle->addLayout(queue, 1);

    auto *calls = new QVBoxLayout;
    calls->addWidget(new QLabel(QString::fromUtf8("Doble click para mostrar QSO's..."), this));
    StringGrid3 = new TStringGrid(this, 2, 2);
    StringGrid3->SetCells(0, 0, "Indicativo");
    StringGrid3->SetCells(1, 0, "Contactos");
    StringGrid3->SetColWidths(0, 100);
    StringGrid3->SetColWidths(1, 70);
    StringGrid3->setFixedWidth(200);
    calls->addWidget(StringGrid3, 1);
    Button2 = new QPushButton("Mostrar Todos", this);
    calls->addWidget(Button2);
    middle->addLayout(calls);
    layout->addLayout(middle, 1);

    StringGrid2 = new TStringGrid(this, 2, 1);
    StringGrid2->Model()->SetFixedRows(0);
    StringGrid2->hide();
    StringGrid4 = new TStringGrid(this, kQueueColumns, 1);
    StringGrid4->Model()->SetFixedRows(0);
    StringGrid4->hide();

    auto *options = new QGridLayout;
    options->addWidget(new QLabel("Modelo de Etiqueta", this), 0, 0);
    ComboBox1 = new QComboBox(this);
    for (const LabelModel &m : labelModels())
        ComboBox1->addItem(QString::fromUtf8(m.caption));
    options->addWidget(ComboBox1, 0, 1, 1, 2);
    Edit2 = new QLineEdit(this);
    options->addWidget(Edit2, 0, 3);
    options->addWidget(new QLabel("Comentario:", this), 1, 0);
    Edit1 = new QLineEdit("Thank you for this QSO, 73!", this);
    Edit1->setMaxLength(40);
    Edit1->setToolTip(QString::fromUtf8("40 caracteres máximo..."));
    options->addWidget(Edit1, 1, 1, 1, 3);
    CheckBox1 = new QCheckBox("Imprimir recuadro en la etiqueta", this);
    options->addWidget(CheckBox1, 2, 0, 1, 2);
    options->addWidget(new QLabel("Imprimir en la etiqueta", this), 3, 0);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(1, 1);
    SpinEdit1->setToolTip(QString::fromUtf8(
        "Selecciona el número de etiqueta donde deseas imprimir un unico QSO seleccionado, o a partir de que "
        "número de etiqueta deseas imprimir varios QSO's..."));
    options->addWidget(SpinEdit1, 3, 1);
    auto *imprimir = new QGroupBox("Imprimir", this);
    auto *radios = new QHBoxLayout(imprimir);
    RadioButton1 = new QRadioButton("Todos", imprimir);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("Manual", imprimir);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    options->addWidget(imprimir, 2, 2, 2, 2);
    auto *logoBox = new QGroupBox("Logotipo", this);
    auto *logoLayout = new QHBoxLayout(logoBox);
    Image1 = new QLabel(logoBox);
    Image1->setFixedSize(kLogoWidth + 4, kLogoHeight + 4);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logoLayout->addWidget(Image1);
    Button1 = new QPushButton("Logo", logoBox);
    logoLayout->addWidget(Button1);
    ComboBox2 = new QComboBox(logoBox);
    ComboBox2->hide();
    options->addWidget(logoBox, 0, 4, 4, 1);
    options->setColumnStretch(3, 1);
    layout->addLayout(options);

    onEvent(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    onEvent(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    onEvent(StringGrid1, &TStringGrid::DblClick, this, [this] { StringGrid1DblClick(); });
    onEvent(StringGrid3, &TStringGrid::DblClick, this, [this] { StringGrid3DblClick(); });
    onEvent(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    onEvent(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
}

int TForm28::modelo() const
{
    return qBound(0, ComboBox1->currentIndex(), kLabelModelCount - 1);
}

void TForm28::vaciaCola()
{
    StringGrid1->SetRowCount(1);
    StringGrid1->Model()->ClearCells();
}

void TForm28::encolaFila(int row)
{
    TStringGrid *queue = StringGrid1;
    QStringList cells = queueRow(log->TakeSnapshot(), row, OperatorFill::None);
    const int last = queue->RowCount() - 1;
    queue->Model()->SetRowCells(last, cells);
    queue->SetRowCount(last + 2);
    queue->Model()->SetRowCells(last + 1, QStringList());
}

void TForm28::llenaDesdeLog(OperatorFill fill, const QString *call)
{
    const GridModel::Snapshot filas = log->TakeSnapshot();
    std::vector<QStringList> rows;
    for (int r = 1; r <= filas.RowCount() - 2; ++r) {
        if (call && filas.CellView(1, r) != *call)
            continue;
        rows.push_back(queueRow(filas, r, fill));
    }
    ponFilas(StringGrid1, rows);
}

void TForm28::rellenaIndicativos()
{
    const std::vector<CallCount> list = callList(*StringGrid1->Model());
    GridModel *model = StringGrid3->Model();
    model->BeginUpdate();
    // The titles row, then one row per call; an empty row when there is none.
    StringGrid3->SetRowCount(qMax(int(list.size()), 1) + 1);
    model->SetRowCells(1, QStringList());
    for (size_t i = 0; i < list.size(); ++i)
        model->SetRowCells(int(i) + 1, QStringList{list[i].call, QString::number(list[i].count)});
    model->EndUpdate();
}

void TForm28::marcaTodas(const QString &mark)
{
    GridModel *model = StringGrid1->Model();
    model->BeginUpdate();
    for (int r = 0; r < StringGrid1->RowCount() - 1; ++r)
        StringGrid1->SetCells(0, r, mark);
    model->EndUpdate();
}

bool TForm28::muestraLogo(const QString &path)
{
    QImage image;
    if (!image.load(path))
        return false;
    logo = image;
    Image1->setPixmap(QPixmap::fromImage(logo));
    return true;
}

void TForm28::FormShow()
{
    const QString logos = programPath("etiquetas/logos");
    ComboBox2->clear();
    const QStringList files = QDir(logos).entryList({"*.bmp"}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        ComboBox2->addItem(QFileInfo(f).completeBaseName());
    marcaTodas(RadioButton1->isChecked() ? "SI" : "NO");
    if (ComboBox2->count() > 0) {
        ComboBox2->setCurrentIndex(0);
        muestraLogo(logos + '/' + files.first());
    }
    // A logo that cannot be loaded leaves the box empty; the call list is still rebuilt.
    if (!muestraLogo(logos + "/personal.bmp") && !muestraLogo(logos + "/_KJZ.bmp")) {
        logo = QImage();
        Image1->clear();
    }
    rellenaIndicativos();
}

void TForm28::SpeedButton1Click()
{
    origen = "file";
    const QString path = Dialogs::openFile("Abrir cola de impresión de etiquetas", QString::fromUtf8(kFiltro), "cie");
    if (!path.isEmpty()) {
        QString error;
        if (!loadQueueFile(path, StringGrid1->Model(), &error)) {
            Dialogs::error(QString::fromUtf8("No se puede abrir la cola de impresión ") + path + ": " + error);
            return;
        }
        ultimoFichero = path;
    }
    StringGrid4->SetRowCount(1);
    StringGrid4->Model()->ClearCells();
    if (!ultimoFichero.isEmpty())
        loadQueueFile(ultimoFichero, StringGrid4->Model(), nullptr);
    rellenaIndicativos();
    StringGrid3->SetRow(1);
}

void TForm28::SpeedButton2Click()
{
    const QString path =
        Dialogs::saveFile("Guardar cola de impresión de etiquetas", QString::fromUtf8(kFiltro), "cie");
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !Dialogs::askYesCancel(QString::fromUtf8("¿Sobreinscribir archivo?...")))
        return;
    QList<int> widths;
    for (int c = 0; c < StringGrid1->ColCount(); ++c)
        widths << StringGrid1->ColWidths(c);
    QString error;
    if (!saveQueueFile(path, *StringGrid1->Model(), widths, &error))
        Dialogs::error(QString::fromUtf8("No se ha podido guardar la cola de impresión ") + path + ": " + error);
}

void TForm28::SpeedButton3Click()
{
    if (!Dialogs::askYesNo(QString::fromUtf8("¿De verdad quieres borrar la cola de impresión?")))
        return;
    vaciaCola();
    rellenaIndicativos();
}

void TForm28::SpeedButton4Click()
{
    const std::vector<LabelGroup> groups = groupLabels(*StringGrid1->Model(), labelModels()[size_t(modelo())].qsos);
    GridModel *model = StringGrid2->Model();
    model->BeginUpdate();
    StringGrid2->SetRowCount(int(groups.size()) + 1);
    model->SetRowCells(0, QStringList());
    for (size_t i = 0; i < groups.size(); ++i) {
        QStringList rows;
        for (int r : groups[i].rows)
            rows << QString::number(r);
        model->SetRowCells(int(i) + 1, QStringList{groups[i].call, rows.join(' ')});
    }
    model->EndUpdate();
    Dialogs::showModal(Form29);
}

void TForm28::StringGrid1DblClick()
{
    const int r = StringGrid1->Row();
    // The empty last row is no QSO: marking it would print an empty label.
    if (r < 0 || r >= StringGrid1->RowCount() - 1)
        return;
    StringGrid1->SetCells(0, r, StringGrid1->Cells(0, r) == "SI" ? "NO" : "SI");
}

void TForm28::RadioButton1Click()
{
    marcaTodas("SI");
}

void TForm28::RadioButton2Click()
{
    marcaTodas("NO");
}

void TForm28::StringGrid3DblClick()
{
    const QString call = StringGrid3->Cells(0, StringGrid3->Row());
    vaciaCola();
    if (origen == "log") {
        llenaDesdeLog(OperatorFill::PseOnly, &call);
        return;
    }
    std::vector<QStringList> rows;
    for (int r = 0; r < StringGrid4->RowCount() - 1; ++r) {
        if (StringGrid4->Model()->CellView(1, r) != call)
            continue;
        QStringList row = StringGrid4->Model()->Rows(r);
        row[0] = "SI";
        rows.push_back(row);
    }
    ponFilas(StringGrid1, rows);
}

void TForm28::Button2Click()
{
    vaciaCola();
    if (origen == "log")
        llenaDesdeLog(OperatorFill::PseOnly);
    else if (!ultimoFichero.isEmpty())
        loadQueueFile(ultimoFichero, StringGrid1->Model(), nullptr);
    rellenaIndicativos();
    StringGrid3->SetRow(1);
}

void TForm28::FormCloseQuery()
{
    origen = "log";
}

void TForm28::ComboBox1Change()
{
    const LabelModel &m = labelModels()[size_t(modelo())];
    SpinEdit1->setMaximum(m.highestFirst);
    SpinEdit1->setValue(1);
}

void TForm28::Button1Click()
{
    const QString path = Dialogs::openPicture(QString(), "JPEG Image File (*.jpg)|*.jpg");
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Dialogs::error("No se puede leer la imagen " + path + ": " + reader.errorString());
        return;
    }
    QImage bitmap = logo.isNull() ? QImage(kLogoWidth, kLogoHeight, QImage::Format_RGB32) : logo;
    if (logo.isNull())
        bitmap.fill(Qt::white);
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&bitmap);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, kLogoWidth, kLogoHeight), picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "BMP");
    const QString target = programPath("etiquetas/logos/personal.bmp");
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString error;
    if (!writeFileAtomic(target, bytes, &error)) {
        Dialogs::error("No se ha podido guardar " + target + ": " + error);
        return;
    }
    logo = bitmap;
    Image1->setPixmap(QPixmap::fromImage(logo));
}

void TForm28::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm28::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Closed by the title bar, Esc or the program; a minimised window is not closed.
    if (!isMinimized())
        FormCloseQuery();
}

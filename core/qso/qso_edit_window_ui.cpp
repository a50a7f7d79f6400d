/*
 * Builds the widgets of the contact edit dialog on five tabs: general data, QSL, contact data,
 * comments and awards. It also adds the context menu of the reference list and the save and cancel
 * buttons, and it connects each widget's signal to its handler in TForm5. No button is a default
 * button. Instead, an event filter on the fields turns Enter into saving, or into adding a
 * reference from the reference box.
 */
#include "core/qso/qso_edit_window.h"

#include "platform/edit_options.h"
#include "platform/guard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// With mayusculas set, typedUpperCase is applied so the text is typed in capitals.
QLineEdit *caja(QWidget *parent, bool mayusculas)
{
    auto *edit = new QLineEdit(parent);
    if (mayusculas)
        typedUpperCase(edit);
    return edit;
}

QComboBox *selector(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    // Editable, but NoInsert keeps typed text out of the item list, so the lists stay as given
    // here.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    return combo;
}
} // namespace

void TForm5::buildUi()
{
    setWindowTitle("Editar Contacto");
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    auto *general = new QWidget(PageControl1);
    auto *fg = new QFormLayout(general);
    Edit1 = caja(general, true);
    MaskEdit1 = new QLineEdit(general);
    // In a Qt input mask '9' requires a digit and '_' is shown for blanks, so the time reads
    // "__:__" until it is filled.
    MaskEdit1->setInputMask("99:99;_");
    MaskEdit2 = new QLineEdit(general);
    MaskEdit2->setInputMask("9999/99/99;_");
    ComboBox1 = selector(general, {"160M", "80M", "60M", "40M", "30M", "20M", "17M", "15M", "12M", "11M", "10M",
                                   "6M", "4M", "2M", "70CM", "23CM", "13CM", "6CM", "3CM", "1.5CM", "6MM"});
    typedUpperCase(ComboBox1);
    ComboBox2 = selector(general, {"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT8", "DIGITAL VOICE",
                                   "OTRO"});
    typedUpperCase(ComboBox2);
    Edit3 = caja(general, true);
    Edit2 = caja(general, true);
    Edit4 = caja(general, true);
    Edit14 = caja(general, false);
    fg->addRow("Distintivo", Edit1);
    fg->addRow("UTC:", MaskEdit1);
    fg->addRow("Fecha:", MaskEdit2);
    fg->addRow("Banda", ComboBox1);
    fg->addRow("Modo", ComboBox2);
    fg->addRow("RST Enviado", Edit3);
    fg->addRow("RST Recibido", Edit2);
    fg->addRow("Operador", Edit4);
    fg->addRow("Frecuencia", Edit14);
    PageControl1->addTab(general, "General");

    auto *qsl = new QWidget(PageControl1);
    auto *fq = new QFormLayout(qsl);
    CheckBox1 = new QCheckBox("QSL Enviada", qsl);
    CheckBox2 = new QCheckBox("QSL Recibida", qsl);
    ComboBox3 = selector(qsl, {"Directa", "Bureau", "Eurao", "Email", "Digital", "En Mano"});
    CheckBox3 = new QCheckBox(QString::fromUtf8("QSL Electrónica Enviada *"), qsl);
    CheckBox4 = new QCheckBox(QString::fromUtf8("QSL Electrónica Recibida *"), qsl);
    fq->addRow(CheckBox1);
    fq->addRow(CheckBox2);
    fq->addRow("Modo:", ComboBox3);
    fq->addRow(CheckBox3);
    fq->addRow(CheckBox4);
    PageControl1->addTab(qsl, "QSL");

    auto *datos = new QWidget(PageControl1);
    auto *fd = new QFormLayout(datos);
    Edit5 = caja(datos, false);
    Edit6 = caja(datos, false);
    Edit7 = caja(datos, false);
    Edit8 = caja(datos, false);
    // Postal code is capped at 5 characters and the locator at 6.
    Edit8->setMaxLength(5);
    Edit9 = caja(datos, false);
    Edit10 = caja(datos, true);
    Edit10->setMaxLength(6);
    Edit11 = caja(datos, true);
    Edit12 = caja(datos, false);
    fd->addRow("Nombre", Edit5);
    fd->addRow(QString::fromUtf8("Dirección"), Edit6);
    fd->addRow("", Edit7);
    fd->addRow("C.P.", Edit8);
    fd->addRow(QString::fromUtf8("País"), Edit9);
    fd->addRow("Locator", Edit10);
    fd->addRow("Email", Edit11);
    fd->addRow("QSL Via", Edit12);
    SpeedButton3 = new QPushButton("QRZ", datos);
    // autoDefault is cleared here because the loop below does not include this button.
    SpeedButton3->setAutoDefault(false);
    fd->addRow(SpeedButton3);
    SpeedButton4 = new QPushButton("Descargar Info", datos);
    fd->addRow(SpeedButton4);
    PageControl1->addTab(datos, "Datos de contacto");

    Memo3 = new QPlainTextEdit(PageControl1);
    PageControl1->addTab(Memo3, "Comentarios");

    auto *diplomasPage = new QWidget(PageControl1);
    auto *fl = new QVBoxLayout(diplomasPage);
    fl->addWidget(new QLabel("Referencia para los diplomas", diplomasPage));
    ListBox1 = new QListWidget(diplomasPage);
    fl->addWidget(ListBox1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel("Diploma", diplomasPage));
    ComboBox4 = new QComboBox(diplomasPage);
    row->addWidget(ComboBox4, 1);
    SpeedButton7 = new QPushButton("+Diploma", diplomasPage);
    row->addWidget(SpeedButton7);
    row->addWidget(new QLabel("Referencia", diplomasPage));
    Edit13 = caja(diplomasPage, true);
    row->addWidget(Edit13);
    SpeedButton6 = new QPushButton(QString::fromUtf8("&Añadir Referencia"), diplomasPage);
    row->addWidget(SpeedButton6);
    fl->addLayout(row);
    PageControl1->addTab(diplomasPage, "Diplomas");

    PopupMenu1 = new QMenu(this);
    EditarEntrada1 = PopupMenu1->addAction("&Editar Entrada");
    EliminarEntrada1 = PopupMenu1->addAction("E&liminar Entrada");
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is in viewport coordinates, so it is mapped to global before the menu
    // pops up.
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos)); });

    auto *buttons = new QHBoxLayout;
    Label4 = new QLabel(this);
    // Kept hidden until the callbook login state is shown.
    Label4->hide();
    buttons->addWidget(Label4);
    buttons->addStretch();
    SpeedButton2 = new QPushButton("&Guardar", this);
    SpeedButton1 = new QPushButton("&Cancelar", this);
    // With autoDefault off, Enter never presses a button by itself; the event filter decides what
    // Enter does.
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton6, SpeedButton7})
        b->setAutoDefault(false);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    layout->addLayout(buttons);

    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    onEvent(SpeedButton6, &QPushButton::clicked, this, [this] { SpeedButton6Click(); });
    onEvent(SpeedButton7, &QPushButton::clicked, this, [this] { SpeedButton7Click(); });
    onEvent(EditarEntrada1, &QAction::triggered, this, [this] { EditarEntrada1Click(); });
    onEvent(EliminarEntrada1, &QAction::triggered, this, [this] { EliminarEntrada1Click(); });
    onEvent(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // Typing in any of these boxes clears the red mark left by a failed save.
    for (QLineEdit *e : {Edit2, Edit3, MaskEdit1, MaskEdit2})
        onEvent(e, &QLineEdit::textChanged, this, [e] { e->setPalette(QPalette()); });
    // Only the operator's choice of band empties the frequency.
    onEvent(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // textEdited covers a band typed by hand; neither signal fires when abreFila sets the band, so
    // a loaded row keeps its frequency.
    onEvent(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox1Change(); });

    // Enter saves from every field of the first four pages, the list and the
    // award selector (so it never adds a line to the comment); in the reference box it adds it.
    const QList<QWidget *> campos = {Edit1,  MaskEdit1, MaskEdit2, ComboBox1, ComboBox2, Edit3,     Edit2,
                                     Edit4,  Edit14,    CheckBox1, CheckBox2, ComboBox3, CheckBox3, CheckBox4,
                                     Edit5,  Edit6,     Edit7,     Edit8,     Edit9,     Edit10,    Edit11,
                                     Edit12, Memo3,     ListBox1,  ComboBox4, Edit13};
    for (QWidget *w : campos)
        w->installEventFilter(this);
    // An editable combo's keys reach its own line edit, so the filter is also installed there;
    // ComboBox4 is not editable and needs no such line.
    for (QComboBox *c : {ComboBox1, ComboBox2, ComboBox3})
        c->lineEdit()->installEventFilter(this);
    // Starting size only; the layouts still manage the widgets.
    resize(460, 420);
}

#include "core/logbook/log_book_window.h"

#include "core/logbook/log_book_file.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TForm4 *Form4 = nullptr;

void fillSelector(QComboBox *selector, const QStringList &items, int selected)
{
    selector->clear();
    selector->addItems(items);
    selector->setCurrentIndex(selected);
}

namespace {

QLineEdit *upperCaseEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

QComboBox *numberBox(QWidget *parent, int last, const QString &hint = QString())
{
    auto *c = new QComboBox(parent);
    c->setEditable(true);
    for (int i = 0; i <= last; ++i)
        c->addItem(QString::number(i));
    c->setToolTip(hint);
    return c;
}

} // namespace

TForm4::TForm4(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
{
    Form4 = this;
    setWindowTitle(QString::fromUtf8("Configuración de la Expedición"));
    buildUi();
    FormCreate();
}

void TForm4::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    layout->addLayout(form);
    int row = 0;
    const auto add = [&](const char *caption, QWidget *w, int col = 0) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        form->addWidget(label, row, col);
        form->addWidget(w, row, col + 1);
        return label;
    };

    Edit1 = upperCaseEdit(this);
    add("Nombre del Log o del concurso", Edit1);
    ++row;
    Edit3 = upperCaseEdit(this);
    add("Indicativo Empleado", Edit3);
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(5);
    add("Municipio", Edit2, 2);
    ++row;

    ListBox1 = new QListWidget(this);
    ListBox1->setSortingEnabled(true);
    ListBox1->setFixedHeight(90);
    add("Operadores", ListBox1);
    auto *ops = new QVBoxLayout;
    Button1 = new QPushButton("+", this);
    Button2 = new QPushButton("-", this);
    ops->addWidget(Button1);
    ops->addWidget(Button2);
    ops->addStretch();
    form->addLayout(ops, row, 2);
    ++row;

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->addItems({"No", "Si"});
    ComboBox1->setToolTip("Activa modo concurso");
    add("Concurso", ComboBox1);
    ++row;
    ComboBox2 = numberBox(this, 3);
    add("Puntos EA", ComboBox2);
    ComboBox3 = numberBox(this, 3);
    add("Puntos DX", ComboBox3, 2);
    ++row;
    ComboBox4 = numberBox(this, 4, QString::fromUtf8("Multiplicadores DX incluido país propio"));
    add("Multip. DX", ComboBox4);
    ComboBox5 = numberBox(this, 3);
    add("Mu.Matrícula", ComboBox5, 2);
    ++row;
    ComboBox7 = numberBox(this, 3);
    add("Multip. EA", ComboBox7);
    ++row;
    Edit5 = new QLineEdit(this);
    Edit5->setToolTip("Introduce tu intercambio si el concurso lo requiere...");
    add("Intercam.", Edit5);
    CheckBox5 = new QCheckBox("Numeral", this);
    CheckBox5->setToolTip(QString::fromUtf8("Selecciona si el intercambio es el número de orden del QSO"));
    form->addWidget(CheckBox5, row, 2);
    ++row;
    CheckBox1 = new QCheckBox("Multi-Operador", this);
    CheckBox2 = new QCheckBox("Multi-Banda", this);
    CheckBox3 = new QCheckBox("Multi-Distritos", this);
    CheckBox4 = new QCheckBox("Multi-Distritos EA", this);
    form->addWidget(CheckBox1, row, 0);
    form->addWidget(CheckBox2, row, 1);
    form->addWidget(CheckBox3, row, 2);
    form->addWidget(CheckBox4, row, 3);
    ++row;

    // Stored with the log book, never shown.
    Edit4 = new QLineEdit(this);
    ComboBox6 = numberBox(this, 3);
    ComboBox6->setCurrentText("0");
    auto *hidden1 = add("Indicativo Multiplicador", Edit4);
    ++row;
    auto *hidden2 = add("Puntos", ComboBox6);
    for (QWidget *w : {static_cast<QWidget *>(Edit4), static_cast<QWidget *>(ComboBox6),
                       static_cast<QWidget *>(hidden1), static_cast<QWidget *>(hidden2)})
        w->hide();

    auto *buttons = new QHBoxLayout;
    SpeedButton4 = new QPushButton("Importar Concurso", this);
    SpeedButton5 = new QPushButton("Exportar Concurso", this);
    SpeedButton1 = new QPushButton("C&rear", this);
    SpeedButton2 = new QPushButton("&Cancelar", this);
    for (QPushButton *b : {SpeedButton4, SpeedButton5, SpeedButton1, SpeedButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    Memo1 = new TMemo(this);
    Memo2 = new TMemo(this);
    Memo3 = new TMemo(this);
    Label6 = new QLabel("---", this);
    for (QWidget *w : {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Memo2),
                       static_cast<QWidget *>(Memo3), static_cast<QWidget *>(Label6)})
        w->hide();

    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    onEvent(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox1Change(); });
    onEvent(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
    onEvent(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    onEvent(SpeedButton5, &QPushButton::clicked, this, [this] { SpeedButton5Click(); });
    setFixedSize(sizeHint());
}

void TForm4::FormCreate()
{
    importar = 0;
    limpio = 0;
}

void TForm4::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm4::FormShow()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    importar = 0;
    if (limpio != 0)
        return;
    ComboBox1->setCurrentIndex(0);
    for (QComboBox *c : {ComboBox2, ComboBox3, ComboBox4, ComboBox5})
        c->setCurrentText("0");
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        c->setChecked(false);
    Edit5->clear();
    enableContestControls(false);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ListBox1->clear();
}

void TForm4::enableContestControls(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(ComboBox2), static_cast<QWidget *>(ComboBox3),
                       static_cast<QWidget *>(ComboBox4), static_cast<QWidget *>(ComboBox5),
                       static_cast<QWidget *>(ComboBox6), static_cast<QWidget *>(Edit4),
                       static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(CheckBox2),
                       static_cast<QWidget *>(CheckBox3), static_cast<QWidget *>(CheckBox4),
                       static_cast<QWidget *>(CheckBox5), static_cast<QWidget *>(SpeedButton5)})
        w->setEnabled(on);
    ComboBox7->setEnabled(on && CheckBox4->isChecked());
    Edit5->setEnabled(on && !CheckBox5->isChecked());
}

void TForm4::ComboBox1Change()
{
    enableContestControls(ComboBox1->currentText() == "Si");
}

void TForm4::CheckBox4Click()
{
    ComboBox7->setEnabled(CheckBox4->isChecked());
}

void TForm4::CheckBox5Click()
{
    if (CheckBox5->isChecked()) {
        Edit5->clear();
        Edit5->setEnabled(false);
    } else {
        Edit5->setEnabled(true);
    }
}

void TForm4::Button1Click()
{
    if (ListBox1->count() >= logbook::kMaxOperators)
        return;
    const QString op = Dialogs::inputText(QString::fromUtf8("Añadir Operador"), "Escribe su indicativo o nombre");
    if (op.size() > 3)
        ListBox1->addItem(op.toUpper());
}

void TForm4::Button2Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    if (Dialogs::askYesNo(QString::fromUtf8("¿De verdad quieres borrar a ") + item->text() + " de la lista?"))
        delete item;
}

void TForm4::SpeedButton2Click()
{
    close();
}

QStringList TForm4::operadores() const
{
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ListBox1->item(i)->text();
    return out;
}

bool TForm4::guardaParametros()
{
    const QString path = Label6->text();
    if (path == "---" || Memo1->LineCount() < logbook::kParameterLines) {
        Dialogs::error("No hay un libro de guardia abierto: los parámetros no se han guardado.");
        return false;
    }
    QString error;
    if (!writeLines(path, Memo1->Lines(), &error)) {
        Dialogs::error("No se ha podido guardar " + path + ": " + error);
        return false;
    }
    return true;
}

#include "printing/qsl/qsl_designer_window.h"

#include "platform/guard.h"
#include "platform/memo.h"
#include "printing/qsl/qsl_card.h"
#include "printing/qsl/qsl_mail_message.h"
#include "printing/qsl/qsl_info_window.h"
#include "printing/qsl/qsl_preview_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <climits>
#include <optional>

TForm44 *Form44 = nullptr;

namespace {

// The twelve alignment rows, the Checker and the free fields: element of the
// preview, vertical edit, horizontal edit, check box.
struct ElementRow
{
    int element, top, left, check;
};
constexpr ElementRow kRows[] = {{1, 1, 2, 1},     {2, 3, 4, 2},     {3, 5, 6, 3},     {4, 7, 8, 4},
                                {5, 9, 10, 5},    {6, 11, 12, 6},   {7, 13, 14, 7},   {8, 15, 16, 8},
                                {9, 17, 18, 9},   {10, 19, 20, 10}, {14, 21, 22, 11}, {15, 23, 24, 12},
                                {16, 25, 34, 14}, {11, 36, 37, 15}, {12, 39, 38, 16}, {13, 42, 43, 17}};

const ElementRow *rowOfEdit(int n)
{
    for (const ElementRow &r : kRows)
        if (r.top == n || r.left == n)
            return &r;
    return nullptr;
}

const ElementRow *rowOfCheck(int n)
{
    for (const ElementRow &r : kRows)
        if (r.check == n)
            return &r;
    return nullptr;
}

bool steps(int n)
{
    return (n >= 1 && n <= 26) || (n >= 28 && n <= 34) || (n >= 36 && n <= 39) || (n >= 42 && n <= 45);
}

// The free field of a text edit (1-3), 0 for other edits.
int freeFieldOfEdit(int n)
{
    return n == 35 ? 1 : n == 40 ? 2 : n == 41 ? 3 : 0;
}

std::optional<int> whole(const QLineEdit *e)
{
    bool ok = false;
    const int v = e->text().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

TForm44::TForm44(QWidget *parent)
    : QWidget(parent)
{
    Form44 = this;
    setWindowTitle(QString::fromUtf8("Configuración PrintQSL"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildUi();
    connectHandlers();
}

TForm44::~TForm44()
{
    Form44 = nullptr;
}

void TForm44::buildUi()
{
    auto *top = new QVBoxLayout(this);
    auto *header = new QLabel(QString::fromUtf8("Los ajustes se realizan en pixels... Haga los ajustes necesarios y "
                                                "realice alguna impresión de prueba..."),
                              this);
    header->setWordWrap(true);
    top->addWidget(header);

    const auto number = [this](int n, bool signedText = false) {
        auto *e = new QLineEdit(this);
        e->setFixedWidth(48);
        if (!signedText)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        m_edits[size_t(n)] = e;
        return e;
    };
    const auto check = [this](int n, const QString &text) {
        auto *c = new QCheckBox(text, this);
        m_checks[size_t(n)] = c;
        return c;
    };

    auto *columns = new QHBoxLayout;
    top->addLayout(columns);

    // Alignment: one row per element.
    auto *alignment = new QGroupBox(QString::fromUtf8("Alineación"), this);
    auto *grid = new QGridLayout(alignment);
    grid->addWidget(new QLabel("Top", alignment), 0, 1);
    grid->addWidget(new QLabel("Left", alignment), 0, 2);
    const char *names[] = {"Mi Indicativo", "Para", "Fecha", "UTC", "Banda", "Modo",
                           "RST", "Operador", "TNX", "PSE", "Nota 1", "Nota 2", "Checker"};
    int line = 1;
    for (int i = 0; i < 13; ++i, ++line) {
        const ElementRow &r = kRows[i];
        grid->addWidget(new QLabel(QString::fromUtf8(names[i]), alignment), line, 0);
        grid->addWidget(number(r.top), line, 1);
        grid->addWidget(number(r.left), line, 2);
        grid->addWidget(check(r.check, QString()), line, 3);
    }
    const int freeText[] = {35, 40, 41};
    for (int f = 0; f < 3; ++f, ++line) {
        const ElementRow &r = kRows[13 + f];
        auto *text = new QLineEdit(QStringLiteral("Personalizado"), this);
        text->setFixedWidth(110);
        m_edits[size_t(freeText[f])] = text;
        grid->addWidget(text, line, 0);
        grid->addWidget(number(r.top), line, 1);
        grid->addWidget(number(r.left), line, 2);
        grid->addWidget(check(r.check, QString()), line, 3);
    }
    grid->addWidget(new QLabel("En las casillas puedes utilizar las flechas del teclado ", alignment), line++, 0, 1, 4);
    grid->addWidget(new QLabel(QString::fromUtf8("para sumar o restar más rápido."), alignment), line, 0, 1, 4);
    columns->addWidget(alignment);

    auto *right = new QVBoxLayout;
    columns->addLayout(right);

    auto *sizes = new QGroupBox(QString::fromUtf8("Tamaño letra"), this);
    auto *sizesGrid = new QGridLayout(sizes);
    sizesGrid->addWidget(new QLabel("Mi Indicativo", sizes), 0, 0);
    sizesGrid->addWidget(number(28), 0, 1);
    sizesGrid->addWidget(new QLabel("Para", sizes), 1, 0);
    sizesGrid->addWidget(number(26), 1, 1);
    sizesGrid->addWidget(new QLabel("Resto de campos", sizes), 2, 0);
    sizesGrid->addWidget(number(29), 2, 1);
    right->addWidget(sizes);

    auto *notes = new QGroupBox("Notas", this);
    auto *notesGrid = new QGridLayout(notes);
    const auto note = [&](int row, const char *title, int text, int width, int size) {
        notesGrid->addWidget(new QLabel(title, notes), row, 0);
        auto *t = new QLineEdit(this);
        m_edits[size_t(text)] = t;
        notesGrid->addWidget(t, row, 1, 1, 4);
        notesGrid->addWidget(new QLabel("Ancho", notes), row + 1, 1);
        notesGrid->addWidget(number(width), row + 1, 2);
        notesGrid->addWidget(new QLabel(QString::fromUtf8("Tamaño"), notes), row + 1, 3);
        notesGrid->addWidget(number(size), row + 1, 4);
    };
    note(0, "Texto nota 1", 46, 30, 31);
    note(2, "Texto nota 2", 47, 32, 33);
    right->addWidget(notes);

    auto *font = new QGroupBox("Tipo letra", this);
    auto *fontGrid = new QGridLayout(font);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"Tahoma", "Times New Roman", "Courier New"});
    ComboBox3 = new QComboBox(this);
    ComboBox3->addItems({"Negro", "Blanco", "Rojo"});
    ComboBox3->setCurrentIndex(2);
    fontGrid->addWidget(new QLabel("Tipo", font), 0, 0);
    fontGrid->addWidget(ComboBox1, 0, 1);
    fontGrid->addWidget(new QLabel("Color", font), 1, 0);
    fontGrid->addWidget(ComboBox3, 1, 1);
    fontGrid->addWidget(check(13, "Negrita"), 2, 0, 1, 2);
    right->addWidget(font);

    auto *qsl = new QGroupBox("QSL", this);
    auto *qslGrid = new QGridLayout(qsl);
    qslGrid->addWidget(check(18, "eQSL"), 0, 0, 1, 2);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems({"90x140 mm", "100x150 mm"});
    qslGrid->addWidget(new QLabel(QString::fromUtf8("Tamaño QSL"), qsl), 1, 0);
    qslGrid->addWidget(ComboBox2, 1, 1);
    qslGrid->addWidget(new QLabel(QString::fromUtf8("Posición Y"), qsl), 2, 0);
    qslGrid->addWidget(number(44, true), 2, 1);
    qslGrid->addWidget(new QLabel(QString::fromUtf8("Posición X"), qsl), 3, 0);
    qslGrid->addWidget(number(45, true), 3, 1);
    Button4 = new QPushButton("Seleccionar", this);
    qslGrid->addWidget(Button4, 4, 0, 1, 2);
    qslGrid->addWidget(new QLabel("Seleccionada:", qsl), 5, 0, 1, 2);
    Label19 = new QLabel(this);
    Label19->setStyleSheet("color: green");
    Label19->setWordWrap(true);
    Label19->setMaximumWidth(260);
    qslGrid->addWidget(Label19, 6, 0, 1, 2);
    right->addWidget(qsl);
    right->addStretch();

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton("Guardar", this);
    Button2 = new QPushButton("Importar", this);
    Button5 = new QPushButton("Vista Previa", this);
    Button6 = new QPushButton("Imprimir", this);
    Button7 = new QPushButton("?", this);
    Button3 = new QPushButton("Cerrar", this);
    for (QPushButton *b : {Button1, Button2, Button5, Button6, Button7, Button3})
        buttons->addWidget(b);
    top->addLayout(buttons);

    Memo1 = new TMemo(this);
    Memo1->hide();

    Edit1 = m_edits[1], Edit2 = m_edits[2], Edit3 = m_edits[3], Edit4 = m_edits[4], Edit5 = m_edits[5];
    Edit6 = m_edits[6], Edit7 = m_edits[7], Edit8 = m_edits[8], Edit9 = m_edits[9], Edit10 = m_edits[10];
    Edit11 = m_edits[11], Edit12 = m_edits[12], Edit13 = m_edits[13], Edit14 = m_edits[14], Edit15 = m_edits[15];
    Edit16 = m_edits[16], Edit17 = m_edits[17], Edit18 = m_edits[18], Edit19 = m_edits[19], Edit20 = m_edits[20];
    Edit21 = m_edits[21], Edit22 = m_edits[22], Edit23 = m_edits[23], Edit24 = m_edits[24], Edit25 = m_edits[25];
    Edit26 = m_edits[26], Edit28 = m_edits[28], Edit29 = m_edits[29], Edit30 = m_edits[30], Edit31 = m_edits[31];
    Edit32 = m_edits[32], Edit33 = m_edits[33], Edit34 = m_edits[34], Edit35 = m_edits[35], Edit36 = m_edits[36];
    Edit37 = m_edits[37], Edit38 = m_edits[38], Edit39 = m_edits[39], Edit40 = m_edits[40], Edit41 = m_edits[41];
    Edit42 = m_edits[42], Edit43 = m_edits[43], Edit44 = m_edits[44], Edit45 = m_edits[45], Edit46 = m_edits[46];
    Edit47 = m_edits[47];
    CheckBox1 = m_checks[1], CheckBox2 = m_checks[2], CheckBox3 = m_checks[3], CheckBox4 = m_checks[4];
    CheckBox5 = m_checks[5], CheckBox6 = m_checks[6], CheckBox7 = m_checks[7], CheckBox8 = m_checks[8];
    CheckBox9 = m_checks[9], CheckBox10 = m_checks[10], CheckBox11 = m_checks[11], CheckBox12 = m_checks[12];
    CheckBox13 = m_checks[13], CheckBox14 = m_checks[14], CheckBox15 = m_checks[15], CheckBox16 = m_checks[16];
    CheckBox17 = m_checks[17], CheckBox18 = m_checks[18];

    // Defaults before any file is read.
    for (int n = 1; n <= 47; ++n)
        if (n != 27 && !freeFieldOfEdit(n) && n != 46 && n != 47)
            m_edits[size_t(n)]->setText("0");
    for (int n : {26, 28, 29, 31, 33})
        m_edits[size_t(n)]->setText("8");
    Edit30->setText("200");
    Edit32->setText("200");
    setMouseTracking(true);
}

void TForm44::connectHandlers()
{
    for (int n = 1; n <= 47; ++n) {
        if (n == 27)
            continue;
        QLineEdit *e = m_edits[size_t(n)];
        e->installEventFilter(this);
        onEvent(e, &QLineEdit::textChanged, this, [this, n] { EditChange(n); });
    }
    for (int n = 1; n <= 17; ++n) {
        QCheckBox *c = m_checks[size_t(n)];
        c->installEventFilter(this);
        onEvent(c, &QCheckBox::clicked, this, [this, n, c] {
            if (m_mouseUp != c)
                return;
            m_mouseUp = nullptr;
            CheckBoxMouseUp(n);
        });
    }
    // These run on every change of state, from the file too.
    for (int f = 1; f <= 3; ++f)
        onEvent(m_checks[size_t(14 + f)], &QCheckBox::toggled, this, [this, f] { pasoCampoLibre(f); });
    onEvent(CheckBox18, &QCheckBox::toggled, this, [this] { CheckBox18Click(); });
    // The lists answer the operator's choice only.
    onEvent(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    onEvent(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    onEvent(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    onEvent(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    onEvent(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    onEvent(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    onEvent(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    onEvent(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
}

bool TForm44::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        m_mouseUp = nullptr;
        for (int n = 1; n <= 47; ++n)
            if (n != 27 && m_edits[size_t(n)] == watched) {
                guarded([this, n, event] { EditKeyDown(n, static_cast<QKeyEvent *>(event)->key()); })();
                break;
            }
        break;
    case QEvent::FocusOut:
        for (int n = 1; n <= 47; ++n)
            if (n != 27 && m_edits[size_t(n)] == watched) {
                guarded([this, n] { EditExit(n); })();
                break;
            }
        break;
    case QEvent::MouseButtonPress:
        m_mouseUp = nullptr;
        break;
    case QEvent::MouseButtonRelease:
        m_mouseUp = watched;
        break;
    default:
        break;
    }
    // The key is not consumed: the edit gets it too.
    return QWidget::eventFilter(watched, event);
}

void TForm44::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TForm44::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    guarded([this] { FormClick(); })();
}

void TForm44::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    guarded([this] { FormMouseMove(); })();
}

void TForm44::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormCloseQuery(); })();
    QWidget::closeEvent(event);
}

bool TForm44::colocaElemento(int element, int topEdit, int leftEdit)
{
    const auto t = whole(edit(topEdit));
    const auto l = whole(edit(leftEdit));
    if (!t || !l)
        return false;
    Form45->element(element)->move(*l, *t);
    return true;
}

void TForm44::EditKeyDown(int n, int key)
{
    if (!steps(n))
        return;
    const auto v = whole(edit(n));
    if (!v)
        return;
    valor = *v;
    if (key == Qt::Key_Up && valor < INT_MAX)
        resultado = QString::number(valor + 1);
    else if (key == Qt::Key_Down && valor > INT_MIN)
        resultado = QString::number(valor - 1);
    else
        return;
    edit(n)->setText(resultado);
}

void TForm44::EditExit(int n)
{
    QLineEdit *e = edit(n);
    if (const int f = freeFieldOfEdit(n)) {
        pasoCampoLibre(f);
        return;
    }
    if (n == 44 || n == 45) {
        if (!whole(e))
            e->setText("0");
        Form45->placeBackground();
        Form45->update();
        return;
    }
    if (n == 46 || n == 47 || !e->text().isEmpty())
        return;
    if (n == 26 || n == 28 || n == 29 || n == 31 || n == 33)
        e->setText("8");
    else if (n == 30 || n == 32)
        e->setText("200");
    else
        e->setText("0");
    if (n >= 30 && n <= 33)
        Form45->update();
}

void TForm44::EditChange(int n)
{
    if (!Form45)
        return;
    if (n == 2) {
        if (const auto l = whole(Edit2))
            Form45->Label1->move(*l, Form45->Label1->y());
        return;
    }
    if (const ElementRow *r = rowOfEdit(n)) {
        colocaElemento(r->element, r->top, r->left);
        return;
    }
    const auto v = whole(edit(n));
    switch (n) {
    case 28:
        if (v)
            setLabelSize(Form45->Label1, *v);
        break;
    case 26:
        if (v)
            setLabelSize(Form45->Label2, *v);
        break;
    case 29:
        if (v)
            for (int l = 3; l <= 13; ++l)
                setLabelSize(Form45->label(l), *v);
        break;
    case 30:
    case 32:
        if (v)
            setNoteWidth(Form45->label(n == 30 ? 14 : 15), *v);
        break;
    case 31:
    case 33:
        if (v)
            setLabelSize(Form45->label(n == 31 ? 14 : 15), *v);
        break;
    case 44:
        if (v)
            Form45->offsetY = *v;
        Form45->placeBackground();
        break;
    case 45:
        if (v)
            Form45->offsetX = *v;
        Form45->placeBackground();
        break;
    case 46:
    case 47:
        setLabelText(Form45->label(n == 46 ? 14 : 15), edit(n)->text());
        break;
    default:
        break; // the free-field texts apply on leaving the edit
    }
}

void TForm44::CheckBoxMouseUp(int n)
{
    if (n == 13) {
        Form45->setBold(CheckBox13->isChecked());
        Form45->update();
        return;
    }
    const ElementRow *r = rowOfCheck(n);
    if (!r)
        return;
    QWidget *e = Form45->element(r->element);
    if (!checkBox(n)->isChecked()) {
        e->hide();
        if (n != 1)
            Form45->update();
        return;
    }
    e->show();
    colocaElemento(r->element, r->top, r->left);
    if (r->element <= 8)
        setLabelText(Form45->label(r->element), Form45->textoElemento(r->element));
}

void TForm44::pasoCampoLibre(int field)
{
    QLineEdit *text = edit(field == 1 ? 35 : field == 2 ? 40 : 41);
    QCheckBox *shown = checkBox(14 + field);
    QLabel *label = Form45->label(10 + field);
    if (text->text().isEmpty()) {
        text->setText("Personalizado");
        return;
    }
    if (isCardKeyword(text->text())) {
        if (shown->isChecked()) {
            label->show();
            setLabelText(label, Form45->textoCampoLibre(text->text()));
        } else {
            label->hide();
            Form45->update();
        }
        return;
    }
    setLabelText(label, text->text());
}

void TForm44::ComboBox1Change()
{
    Form45->setFontIndex(ComboBox1->currentIndex());
    Form45->update();
}

void TForm44::ComboBox2Change()
{
    cierraPrevia();
    muestraPrevia();
}

void TForm44::ComboBox3Change()
{
    Form45->setColourIndex(ComboBox3->currentIndex());
    Form45->update();
}

void TForm44::eqslBloquea(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox2, Edit44, Edit45, Button5, Button4, Button6})
        w->setEnabled(!on);
}

void TForm44::CheckBox18Click()
{
    eqslBloquea(CheckBox18->isChecked());
    cierraPrevia();
    muestraPrevia();
}

void TForm44::Button5Click()
{
    muestraPrevia();
}

void TForm44::Button7Click()
{
    Form52->mostrar();
}

void TForm44::FormClick()
{
    Form45->Image1->show();
}

void TForm44::FormMouseMove()
{
    Form45->Image1->show();
}

void TForm44::PrinterSetupDialog1Show()
{
    Form45->Image1->hide();
}

void TForm44::muestraPrevia()
{
    Form45->show();
    Form45->raise();
}

void TForm44::cierraPrevia()
{
    Form45->hide();
}

bool TForm44::ValidarEmailSimple(const QString &text) const
{
    return validarEmailSimple(text);
}

#include "radio/digital/memory_dialog.h"

#include "app/main_window.h"
#include "platform/guard.h"
#include "platform/paths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TForm39 *Form39 = nullptr;

EdicionMemoria &edicionMemoria()
{
    static EdicionMemoria estado;
    return estado;
}

TForm39::TForm39(QWidget *parent)
    : QDialog(parent)
{
    Form39 = this;
    setWindowTitle("Frecuencia");
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel("Introduce frecuencia en KHZ:", this);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(6);
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit1));
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    auto *botones = new QHBoxLayout;
    Button1 = new QPushButton("Aceptar", this);
    Button2 = new QPushButton("Cancelar", this);
    Button1->setDefault(true);
    Button2->setAutoDefault(false);
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    layout->addLayout(botones);
    setFixedSize(sizeHint());
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    onEvent(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Enter in the box presses "Aceptar".
    onEvent(Edit1, &QLineEdit::returnPressed, this, [this] { Button1->click(); });
}

TForm39::~TForm39()
{
    if (Form39 == this)
        Form39 = nullptr;
}

void TForm39::FormShow()
{
    if (Form1)
        move(Form1->geometry().center() - rect().center());
    Edit1->setFocus();
}

void TForm39::Button1Click()
{
    EdicionMemoria &m = edicionMemoria();
    if (!Edit1->text().isEmpty() && m.boton) {
        Form1->grabakey(programPath("config.ini"), m.clave, Edit1->text());
        m.boton->setText(Edit1->text());
    }
    accept();
}

void TForm39::Button2Click()
{
    reject();
}

void TForm39::FormClose()
{
    Edit1->clear();
}

void TForm39::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm39::done(int r)
{
    FormClose();
    QDialog::done(r);
}

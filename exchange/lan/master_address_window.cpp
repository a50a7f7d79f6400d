#include "exchange/lan/master_address_window.h"

#include "exchange/lan/lan_sharing.h"
#include "platform/dialogs.h"
#include "platform/guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm50 *Form50 = nullptr;

TForm50::TForm50(QWidget *parent) : QDialog(parent)
{
    Form50 = this;
    setWindowTitle("IP");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Dirección IP del Master:"), this));
    Edit1 = new QLineEdit(this);
    layout->addWidget(Edit1);
    layout->addWidget(new QLabel("Nombre del Log:", this));
    Edit2 = new QLineEdit(this);
    layout->addWidget(Edit2);
    Button1 = new QPushButton("Aceptar", this);
    layout->addWidget(Button1);
    onEvent(Edit2, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = Edit2->cursorPosition();
            Edit2->setText(t.toUpper());
            Edit2->setCursorPosition(pos);
        }
    });
    // Enter in either box presses "Aceptar".
    onEvent(Edit1, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    onEvent(Edit2, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm50::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm50::FormShow()
{
    Dialogs::showMessage(QString::fromUtf8("Si ya tienes un LOG con el mismo nombre al que te conectarás,\n"
                                           "los cambios que se realicen se sobre inscribirán..."));
}

void TForm50::Button1Click()
{
    lan->IdFTP3Host = Edit1->text().trimmed();
    lan->remoteName = Edit2->text().trimmed().toUpper();
    accept();
}

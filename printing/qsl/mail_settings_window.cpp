#include "printing/qsl/mail_settings_window.h"

#include "platform/guard.h"
#include "platform/settings.h"
#include "platform/secrets/secret_store.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TForm55 *Form55 = nullptr;

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}
} // namespace

TForm55::TForm55(QWidget *parent)
    : QDialog(parent)
{
    Form55 = this;
    setWindowTitle(QString::fromUtf8("Configuración Correo"));
    auto *top = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    // Digits only, three at most.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Edit2));
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    Edit4->setEchoMode(QLineEdit::Password);
    CheckBox3 = new QCheckBox("Mostrar", this);
    auto *password = new QHBoxLayout;
    password->addWidget(Edit4);
    password->addWidget(CheckBox3);
    form->addRow("Servidor SMTP:", Edit1);
    form->addRow("Puerto:", Edit2);
    form->addRow(QString::fromUtf8("Dirección de Correo:"), Edit3);
    form->addRow("Password:", password);
    top->addLayout(form);
    CheckBox1 = new QCheckBox("Recibir una copia  ", this);
    top->addWidget(CheckBox1);
    CheckBox2 = new QCheckBox(QString::fromUtf8("Permitir envío sin cifrar si el servidor no ofrece STARTTLS"), this);
    top->addWidget(CheckBox2);
    auto *note = new QLabel("No funciona con hotmail/outlook", this);
    note->setStyleSheet("color: red");
    top->addWidget(note);
    auto *buttons = new QHBoxLayout;
    SpeedButton2 = new QPushButton("&Cerrar", this);
    SpeedButton1 = new QPushButton("&Guardar", this);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    top->addLayout(buttons);

    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    onEvent(CheckBox3, &QCheckBox::toggled, this, [this](bool shown) {
        Edit4->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    // A password typed before the keyring answered is the one to keep.
    onEvent(Edit4, &QLineEdit::textEdited, this, [this] { m_passwordReady = true; });
}

void TForm55::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
    // Centred on the screen.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm55::FormShow()
{
    Edit1->setText(readSetting(key(kSmtpHostKey)));
    Edit2->setText(readSetting(key(kSmtpPortKey)));
    Edit3->setText(readSetting(key(kSmtpAddressKey)));
    bool ok = false;
    const int copy = readSetting(key(kSmtpCopyKey)).toInt(&ok);
    if (ok)
        CheckBox1->setChecked(copy == 1);
    CheckBox2->setChecked(readSetting(key(kSmtpPlainKey)) == "1");
    CheckBox3->setChecked(false);
    Edit4->clear();
    m_passwordReady = false;
    const int reading = ++m_reading;
    secretStore().read(key(kSmtpPasswordKey), this, [this, reading](const QString &value) {
        if (reading != m_reading || m_passwordReady)
            return;
        Edit4->setText(value);
        m_passwordReady = true;
    });
}

void TForm55::SpeedButton1Click()
{
    writeSetting(key(kSmtpHostKey), Edit1->text());
    writeSetting(key(kSmtpPortKey), Edit2->text());
    writeSetting(key(kSmtpAddressKey), Edit3->text());
    // Never over the kept password before it was read.
    if (m_passwordReady)
        secretStore().write(key(kSmtpPasswordKey), Edit4->text(), this, [](bool) {});
    writeSetting(key(kSmtpCopyKey), CheckBox1->isChecked() ? "1" : "0");
    writeSetting(key(kSmtpPlainKey), CheckBox2->isChecked() ? "1" : "0");
    close();
}

void TForm55::SpeedButton2Click()
{
    close();
}

/*
 * A small dialog for the eQSL user, password and default card comment. The boxes are filled on
 * construction from settings, while the password arrives later from the secret store. "Guardar"
 * stores the three values through guardaCuentaEqsl, copies them into the external services
 * window's eQSL boxes when that window exists, and closes. The eQSL panel reads its login straight
 * from these boxes.
 */
#include "exchange/eqsl/eqsl_account_window.h"

#include "exchange/callbooks/external_services_window.h"
#include "exchange/eqsl/eqsl_panel_window.h"
#include "platform/guard.h"
#include "platform/settings.h"
#include "platform/secrets/secret_store.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TForm25 *Form25 = nullptr;

namespace {
const QString kDefaultComment = QStringLiteral("Thank You for this nice QSO, 73");
}

TForm25::TForm25(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    // The global pointer is how other windows, such as the panel, reach these boxes.
    Form25 = this;
    setWindowTitle("Acceso a eQSL");
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit2->setEchoMode(QLineEdit::Password);
    Edit3 = new QLineEdit(this);
    Edit3->setMinimumWidth(260);
    form->addRow("Indicativo de Acceso", Edit1);
    form->addRow(QString::fromUtf8("Contraseña"), Edit2);
    form->addRow("Comentario por defecto en eQSL", Edit3);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton("&Cerrar", this);
    SpeedButton2 = new QPushButton("&Guardar", this);
    for (QPushButton *b : {SpeedButton1, SpeedButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    FormCreate();
}

void TForm25::FormCreate()
{
    Edit1->setText(readSetting("eQSLUser"));
    const QString comment = readSetting("eQSLComment");
    // An empty stored comment shows the default text, so a comment saved empty comes back as the
    // default the next time the dialog is built.
    Edit3->setText(comment.isEmpty() ? kDefaultComment : comment);
    // The store answers asynchronously, so the password box can still be empty just after
    // construction.
    secretStore().read("eQSLPass", this, [this](const QString &password) {
        // A password typed before the store answered stays.
        if (Edit2->text().isEmpty())
            Edit2->setText(password);
    });
}

void TForm25::SpeedButton1Click()
{
    close();
}

void TForm25::SpeedButton2Click()
{
    guardaCuentaEqsl(Edit1->text(), Edit2->text(), Edit3->text());
    // The external services window may not exist; its eQSL boxes are only updated when it does.
    if (Form42) {
        Form42->Edit7->setText(Edit1->text());
        Form42->Edit8->setText(Edit2->text());
        Form42->Edit10->setText(Edit3->text());
    }
    close();
}

void guardaCuentaEqsl(const QString &user, const QString &password, const QString &comment)
{
    writeSetting("eQSLUser", user);
    writeSetting("eQSLComment", comment);
    // qApp is passed as the context rather than this dialog, and the result of the write is
    // ignored.
    secretStore().write("eQSLPass", password, qApp, [](bool) {});
    // The panel's "Logueado como" label follows the saved user whenever the panel exists.
    if (Form26)
        Form26->Label2->setText(user);
}

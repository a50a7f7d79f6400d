/*
 * Login dialog for the club's server. The user box is filled from settings and the password box
 * from the secret store. Conectar sends clubLogin, and its reply goes into the hidden Memo1.
 * entrada handles what Memo1 holds once the user-interface thread is idle, reporting through
 * status bar panel 0 and the conectado callback. Closing saves the user and, once it is known, the
 * password. The backup window reads Form21's user box as the member name.
 */
#include "exchange/backup/club_login_window.h"

#include "exchange/backup/club_server.h"
#include "exchange/callbooks/external_services_window.h"
#include "platform/dialogs.h"
#include "platform/edit_options.h"
#include "platform/guard.h"
#include "platform/memo.h"
#include "platform/settings.h"
#include "platform/secrets/secret_store.h"
#include "platform/status_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TForm21 *Form21 = nullptr;

namespace {
// Clicking the user box enables "&Conectar".
class ClickWatch : public QObject
{
public:
    // Calls m_clicked on each mouse press in the watched object and lets the event go on.
    ClickWatch(QObject *parent, std::function<void()> clicked) : QObject(parent), m_clicked(std::move(clicked)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_clicked();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};
} // namespace

TForm21::TForm21(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint)
{
    Form21 = this;
    setWindowTitle("Acceso Remoto KJZ");
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    typedUpperCase(Edit1);
    Edit2 = new QLineEdit(this);
    Edit2->setEchoMode(QLineEdit::Password);
    form->addRow("Nombre de Usuario", Edit1);
    form->addRow(QString::fromUtf8("Contraseña"), Edit2);
    layout->addLayout(form);
    Label6 = new QLabel(this);
    layout->addWidget(Label6);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton("&Conectar", this);
    SpeedButton2 = new QPushButton("&Cancelar", this);
    for (QPushButton *b : {SpeedButton1, SpeedButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    Memo1 = new TMemo(this);
    Memo1->hide();
    // The dialog owns the filter.
    Edit1->installEventFilter(new ClickWatch(this, [this] { SpeedButton1->setEnabled(true); }));
    // Typing marks the password as known, so a late store answer will not overwrite it and closing
    // saves it.
    onEvent(Edit2, &QLineEdit::textEdited, this, [this] {
        m_passwordKnown = true;
        SpeedButton1->setEnabled(true);
    });
    onEvent(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    onEvent(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    cargaCuenta();
}

void TForm21::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm21::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
}

// Each call bumps the generation, so a store answer for an older call, or one that arrives after
// the user typed, is dropped. Built and then shown, the dialog makes generations 1 and 2, and the
// answer tagged 1 returns without writing.
void TForm21::cargaCuenta()
{
    Edit1->setText(readSetting(kKjzUserKey));
    Edit2->clear();
    m_passwordKnown = false;
    const int generation = ++m_loadGeneration;
    secretStore().read(kKjzPassKey, this, [this, generation](const QString &password) {
        if (generation != m_loadGeneration || m_passwordKnown)
            return;
        Edit2->setText(password);
        m_passwordKnown = true;
    });
}

void TForm21::FormShow()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    Label6->setText("Listo (WinHTTP)");
    Label6->setStyleSheet("color: green;");
    SpeedButton1->setEnabled(true);
    cargaCuenta();
}

// The user is saved on every close, even when empty.
void TForm21::FormCloseQuery()
{
    writeSetting(kKjzUserKey, Edit1->text());
    // A box the store has not filled yet would erase the kept password.
    if (m_passwordKnown)
        secretStore().write(kKjzPassKey, Edit2->text(), qApp, [](bool) {});
}

// The button stays disabled until the reply, so only one login runs at a time.
void TForm21::SpeedButton1Click()
{
    setCursor(Qt::WaitCursor);
    SpeedButton1->setEnabled(false);
    clubLogin(Edit1->text(), Edit2->text(), this, [this](const QString &reply) {
        ponRespuesta(reply);
        unsetCursor();
        SpeedButton1->setEnabled(true);
    });
}

void TForm21::SpeedButton2Click()
{
    close();
}

void TForm21::ponRespuesta(const QString &texto)
{
    // A reply identical to what Memo1 already holds is not handled again. Failures clear Memo1, so
    // a repeated failure still counts as new.
    if (Memo1->Lines().join('\n') == texto)
        return;
    Memo1->SetLines(texto.isEmpty() ? QStringList() : QStringList{texto});
    Memo1Change();
}

void TForm21::Memo1Change()
{
    // Handled once the user-interface thread is idle, on what the box holds then.
    QTimer::singleShot(0, this, guarded([this] { entrada(); }));
}

// "CONECTADO" is what a success leaves, so it is skipped. Accepted replies connect and close the
// dialog. A reply holding "Imposible" or lacking "ERROR" reports no connection and calls
// conectado(false). A reply holding "ERROR" only reports wrong credentials and leaves conectado
// uncalled. So "OK." connects, "OKAY" and "NO" take the second path, and "ERROR CLAVE" the third.
// estado, conectado and Form42 must exist.
void TForm21::entrada()
{
    const QString text = Memo1->Lines().join('\n');
    if (text.isEmpty() || text == u"CONECTADO")
        return;
    TStatusBar *panels = estado;
    if (clubLoginAccepted(text)) {
        conectado(true);
        Memo1->SetLines({QStringLiteral("CONECTADO")});
        panels->SetPanel(0, "Conectado al KJZ");
        close();
        return;
    }
    // Any other reply that is no refusal counts as no connection.
    if (text.contains(QLatin1String("Imposible")) || !text.contains(QLatin1String("ERROR"))) {
        panels->SetPanel(0, "Desconectado de KJZ");
        Dialogs::showMessage(QString::fromUtf8("No se puede conectar a KJZ, compruebe su conexión a Internet o "
                                               "asegúrese de que las credenciales son correctas..."));
        Memo1->Clear();
        Form42->errorconexion = 1;
        conectado(false);
        return;
    }
    panels->SetPanel(0, "Desconectado de KJZ");
    Dialogs::showMessage(QString::fromUtf8("No se puede conectar a KJZ, segúrese de que las credenciales son correctas..."));
    Memo1->Clear();
    Form42->errorconexion = 1;
}

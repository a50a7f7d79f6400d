#include "exchange/callbooks/external_services_window.h"

#include "core/qso/qso_edit_window.h"
#include "exchange/backup/club_server.h"
#include "exchange/callbooks/callbook_account.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "platform/edit_options.h"
#include "platform/guard.h"
#include "platform/ini_file.h"
#include "platform/memo.h"
#include "platform/net/network_routines.h"
#include "platform/paths.h"
#include "platform/secrets/secret_store.h"
#include "platform/settings.h"
#include "platform/status_bar.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

TForm42 *Form42 = nullptr;

namespace {
QString hamQthLoginUrl(const QString &user, const QString &password)
{
    QString base = IniFile(programPath("config.ini")).value(QString::fromLatin1(kUrlHamQthKey)).trimmed();
    if (base.isEmpty())
        base = QString::fromLatin1(kUrlHamQthDefault);
    return base + "/xml.php?u=" + QString::fromLatin1(QUrl::toPercentEncoding(user)) + "&p="
           + QString::fromLatin1(QUrl::toPercentEncoding(password));
}

// A login reply that carries a session: its session element is not empty.
bool holdsSession(const QString &reply)
{
    static const QRegularExpression session(QStringLiteral("<SESSION_ID>\\s*[^<\\s]+\\s*</SESSION_ID>"));
    return session.match(reply).hasMatch();
}
} // namespace

TForm42::TForm42(QWidget *parent)
    : QDialog(parent)
{
    Form42 = this;
    setWindowTitle("Servicios Externos");
    auto *layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox("Acceso a KJZ", this);
    auto *kjz = new QFormLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    typedUpperCase(Edit1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setEchoMode(QLineEdit::Password);
    kjz->addRow("Usuario", Edit1);
    kjz->addRow(QString::fromUtf8("Contraseña"), Edit2);
    layout->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox("eQSL", this);
    auto *eqsl = new QFormLayout(GroupBox2);
    Edit7 = new QLineEdit(GroupBox2);
    Edit8 = new QLineEdit(GroupBox2);
    Edit8->setEchoMode(QLineEdit::Password);
    Edit10 = new QLineEdit(QStringLiteral("Gracias por el QSO, 73..."), GroupBox2);
    limitTyping(Edit10, 31);
    eqsl->addRow("Usuario", Edit7);
    eqsl->addRow(QString::fromUtf8("Contraseña"), Edit8);
    eqsl->addRow("Comentario", Edit10);
    layout->addWidget(GroupBox2);

    GroupBox3 = new QGroupBox("QRZ.com", this);
    auto *qrz = new QFormLayout(GroupBox3);
    const CallbookAccount account = defaultCallbookAccount();
    Edit3 = new QLineEdit(account.user, GroupBox3);
    Edit4 = new QLineEdit(account.password, GroupBox3);
    Edit4->setEchoMode(QLineEdit::Password);
    qrz->addRow("Usuario", Edit3);
    qrz->addRow(QString::fromUtf8("Contraseña"), Edit4);
    GroupBox3->hide();
    layout->addWidget(GroupBox3);

    Button1 = new QPushButton("Aceptar", this);
    Button1->setAutoDefault(false);
    layout->addWidget(Button1);
    Memo1 = new TMemo(this);
    Memo1->hide();
    onEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm42::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm42::FormShow()
{
    Button1->setEnabled(true);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    Edit1->setText(readSetting(kKjzUserKey));
    Edit7->setText(readSetting("eQSLUser"));
    const QString comment = readSetting("eQSLComment");
    if (!comment.isEmpty())
        Edit10->setText(comment);
    Edit2->clear();
    Edit8->clear();
    m_shownKjz = {Edit1->text(), QString()};
    m_shownEqsl = {Edit7->text(), QString(), Edit10->text()};
    const int generation = ++m_showGeneration;
    // The passwords arrive from the store; a box typed into meanwhile keeps what was typed.
    const auto fill = [this, generation](QLineEdit *box, int index, QStringList *shown) {
        return [this, generation, box, index, shown](const QString &password) {
            if (generation != m_showGeneration || !box->text().isEmpty())
                return;
            box->setText(password);
            (*shown)[index] = password;
        };
    };
    secretStore().read(kKjzPassKey, this, fill(Edit2, 1, &m_shownKjz));
    secretStore().read("eQSLPass", this, fill(Edit8, 1, &m_shownEqsl));
    readCallbookAccount(this, [this](const CallbookAccount &account) {
        Edit3->setText(account.user);
        Edit4->setText(account.password);
    });
}

void TForm42::Button1Click()
{
    const QStringList kjz{Edit1->text(), Edit2->text()};
    if (kjz != m_shownKjz) {
        writeSetting(kKjzUserKey, kjz[0]);
        secretStore().write(kKjzPassKey, kjz[1], qApp, [](bool) {});
        m_shownKjz = kjz;
    }
    const QStringList eqsl{Edit7->text(), Edit8->text(), Edit10->text()};
    if (eqsl != m_shownEqsl) {
        guardaCuentaEqsl(eqsl[0], eqsl[1], eqsl[2]);
        if (Form25) {
            Form25->Edit1->setText(eqsl[0]);
            Form25->Edit2->setText(eqsl[1]);
            Form25->Edit3->setText(eqsl[2]);
        }
        m_shownEqsl = eqsl;
    }
    conecta();
}

void TForm42::conecta()
{
    leeurl(hamQthLoginUrl(Edit3->text(), Edit4->text()), this, [this](const QString &body) {
        if (body.isEmpty()) {
            Memo1->Clear();
            conectado(false);
            estado->SetPanel(1, "Desconectado de BD");
            return;
        }
        setReply(body.toUpper());
    });
}

void TForm42::setReply(const QString &text)
{
    if (Memo1->Lines().join('\n') == text)
        return;
    Memo1->SetLines(text.split('\n'));
    Memo1Change();
}

void TForm42::Memo1Change()
{
    decodifica();
}

void TForm42::decodifica()
{
    const QString reply = Memo1->Lines().join('\n');
    if (reply.isEmpty() || reply == u"CONECTADO")
        return;
    if (!reply.contains(QLatin1String("<ERROR>")) && holdsSession(reply)) {
        estado->SetPanel(1, "Conectado a DB");
        Form5->Label4->setText("QRZ: " + Edit1->text().toUpper());
        Form5->SpeedButton3->setEnabled(false);
        Form5->SpeedButton4->setEnabled(true);
        Memo1->SetLines({QStringLiteral("CONECTADO")});
    } else {
        estado->SetPanel(1, "Error en DB");
        Form5->Label4->setText("Error en DB");
        Form5->SpeedButton3->setEnabled(false);
    }
    // The renewals go on from now, once, whatever run was under way.
    if (Callbooks)
        Callbooks->restartRenewals();
}

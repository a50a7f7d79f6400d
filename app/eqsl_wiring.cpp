#include "app/main_window.h"

#include "core/qso/qso_outlets.h"
#include "exchange/callbooks/external_services_window.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "exchange/eqsl/eqsl_panel_window.h"
#include "exchange/eqsl/eqsl_upload_text.h"
#include "exchange/eqsl/eqsl_uploads.h"
#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/paths.h"
#include "platform/secrets/secret_store.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

void TForm1::SubirEqslFila(const RowIdentity &id, int row, const QString &comentario)
{
    if (Form25->Edit1->text().isEmpty()) {
        if (!EnviareQSL1->isChecked())
            Dialogs::showModal(Form25);
        return;
    }
    if (Uploads)
        Uploads->upload(id, row, Form25->Edit1->text(), Form25->Edit2->text(), comentario);
}

void TForm1::EnviarleeQSL1Proc()
{
    const int row = StringGrid1->Row();
    if (row < 1 || row >= StringGrid1->RowCount() - 1)
        return;
    SubirEqslFila(rowIdentity(*StringGrid1->Model(), row), row, QString());
    dameconfirmados();
}

void TForm1::EnviareQSL1Click()
{
    const QString ini = programPath("config.ini");
    const QString user = leekey(ini, "eQSLUser");
    const bool on = EnviareQSL1->isChecked();
    secretStore().read("eQSLPass", this, [this, ini, user, on](const QString &password) {
        if (user.isEmpty() || password.isEmpty()) {
            Dialogs::showMessage(QString::fromUtf8("No se puede conectar a eQSL, compruebe la configuración..."));
            Dialogs::showModal(Form42);
            return;
        }
        grabakey(ini, "SendeQSL", on ? "TRUE" : "FALSE");
    });
}

void TForm1::StatusBar1DblClick()
{
    if (StatusBar1->Panel(3) != u"ERROR eQSL" || !Uploads)
        return;
    const QString text = eqsl::QuitaEtiquetas(Uploads->lastReply()).trimmed();
    if (!text.isEmpty())
        Dialogs::showLongMessage(text);
}

void TForm1::connectEqsl()
{
    new EqslUploads({libro.get(), StatusBar1,
                     [this] {
                         Label39->setText(QString::fromUtf8("QSO/eQSL Añadido"));
                         Label39->show();
                         Timer2->start();
                     }},
                    this);
    qsoOutlets().subeEqsl = [](const RowIdentity &id, int row) {
        Form1->SubirEqslFila(id, row, Form25->Edit3->text());
    };
    onEvent(EnviareQSL1, &QAction::triggered, this, [this] { EnviareQSL1Click(); });
    onEvent(EnviarleeQSL1, &QAction::triggered, this, [this] { EnviarleeQSL1Proc(); });
    onEvent(EnviarleMyeQSL1, &QAction::triggered, this, [this] { dameconfirmados(); });
    onEvent(StatusBar1, &TStatusBar::DblClick, this, [this] { StatusBar1DblClick(); });
    onEvent(AccesoeQSL1, &QAction::triggered, this, [] { Dialogs::showModal(Form25); });
    onEvent(SpeedButton6, &QToolButton::clicked, this, [this] {
        if (slaveGuard("En modo Esclavo no puedes utilizar esto..."))
            return;
        Dialogs::showModal(Form26);
    });
}

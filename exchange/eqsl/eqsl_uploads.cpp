#include "exchange/eqsl/eqsl_uploads.h"

#include "app/main_window.h"
#include "exchange/eqsl/eqsl_upload_text.h"
#include "platform/net/http_get.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"

#include <QLabel>
#include <QTimer>

EqslUploads *Uploads = nullptr;

EqslUploads::EqslUploads(QObject *parent)
    : QObject(parent)
{
    Uploads = this;
}

EqslUploads::~EqslUploads()
{
    if (Uploads == this)
        Uploads = nullptr;
}

void EqslUploads::upload(const RowIdentity &id, int row, const QString &user, const QString &password,
                         const QString &comment)
{
    const QStringList cells = Form1->StringGrid1->Model()->Rows(row);
    const QString record = eqsl::uploadRecord(user, password, cells, comment);
    m_jobs.push_back({id, row, rutagrd, eqsl::uploadUrl(eqsl::serviceRoot(), record), password});
    if (!m_busy)
        next();
}

void EqslUploads::next()
{
    if (m_jobs.empty()) {
        m_busy = false;
        return;
    }
    m_busy = true;
    const Job job = m_jobs.front();
    m_jobs.pop_front();
    httpGet({job.url, qMin(10000, timeoutMs), timeoutMs}, this, [this, job](const HttpReply &reply) {
        handle(job, reply.ok, QString::fromUtf8(reply.body));
        emit handled();
        next();
    });
}

void EqslUploads::handle(const Job &job, bool ok, const QString &reply)
{
    m_lastReply = ok ? eqsl::maskPassword(reply, job.password) : QString();
    TStatusBar *panels = Form1->StatusBar1;
    const eqsl::UploadResult result = ok ? eqsl::uploadResult(reply) : eqsl::UploadResult::Error;
    if (result == eqsl::UploadResult::Duplicate) {
        panels->SetPanel(3, "ERROR eQSL: QSO duplicado");
        return;
    }
    if (result == eqsl::UploadResult::Error) {
        panels->SetPanel(3, "ERROR eQSL");
        return;
    }
    panels->SetPanel(3, "eQSL Enviada a " + eqsl::uploadedTo(reply));
    // A QSO deleted meanwhile, or a log book opened in its place, is not marked.
    const int row = job.gridPath == rutagrd ? findRow(*Form1->StringGrid1->Model(), job.id, job.row) : -1;
    if (row > 0) {
        Form1->StringGrid1->SetCells(17, row, "Y");
        Form1->StringGrid1->SetCells(16, row, "Digital");
        Form1->SaveStringGrid(Form1->StringGrid1, rutagrd);
    }
    Form1->Label39->setText(QString::fromUtf8("QSO/eQSL Añadido"));
    Form1->Label39->show();
    Form1->Timer2->start();
}

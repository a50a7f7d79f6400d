#include "exchange/eqsl/eqsl_uploads.h"

#include "core/grid/log_book.h"
#include "exchange/eqsl/eqsl_upload_text.h"
#include "platform/net/http_get.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"


EqslUploads *Uploads = nullptr;

EqslUploads::EqslUploads(Window window, QObject *parent)
    : QObject(parent), m_window(std::move(window))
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
    const QStringList cells = m_window.libro->cells().Rows(row);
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
    TStatusBar *panels = m_window.status;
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
    const int row = job.gridPath == rutagrd ? findRow(m_window.libro->cells(), job.id, job.row) : -1;
    if (row > 0) {
        m_window.libro->grid()->SetCells(17, row, "Y");
        m_window.libro->grid()->SetCells(16, row, "Digital");
        m_window.libro->save();
    }
    m_window.marked();
}

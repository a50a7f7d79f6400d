#include "exchange/callbooks/bulk_lookup.h"
#include "exchange/callbooks/callbook_request.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/row_lookups.h"
#include "platform/grid_model.h"
#include "platform/net/network_routines.h"

#include <QTimer>
#include <memory>

BulkLookup::BulkLookup(GridModel *grid, CallbookSessions *sessions,
                       std::function<void(const QString &)> locatorWritten, QObject *parent)
    : QObject(parent), m_grid(grid), m_sessions(sessions), m_locatorWritten(std::move(locatorWritten))
{
    for (int r = 1; r < m_grid->RowCount() - 1; ++r)
        m_rows << rowIdentity(*m_grid, r);
}

void BulkLookup::start()
{
    if (!hayinternet()) {
        next();
        return;
    }
    // Both sessions, whatever the options.
    auto pending = std::make_shared<int>(2);
    const auto renewed = [this, pending](const QString &) {
        if (--*pending == 0)
            next();
    };
    m_sessions->renewHamQth(renewed);
    m_sessions->renewQrz(renewed);
}

void BulkLookup::next()
{
    if (m_done == m_rows.size()) {
        emit finished();
        return;
    }
    const RowIdentity &id = m_rows[m_done];
    const bool online = hayinternet() && findRow(*m_grid, id, m_done + 1) >= 1;
    const bool qrz = online && CallbookSessions::usable(m_sessions->claveqrz) && m_sessions->qrzConnected();
    const bool hamQth = online && CallbookSessions::usable(m_sessions->sesionhamqth) && m_sessions->hamQthConnected();
    if (!qrz && !hamQth) {
        // The next row after the bar has been painted.
        QTimer::singleShot(0, this, [this] { writeRow({}, {}); });
        return;
    }
    // Both services are asked at once; QRZ.com's reply is written first.
    struct Replies
    {
        int pending;
        QByteArray qrz, hamQth;
    };
    auto replies = std::make_shared<Replies>(Replies{int(qrz) + int(hamQth), {}, {}});
    const auto arrived = [this, replies] {
        if (--replies->pending == 0)
            writeRow(replies->qrz, replies->hamQth);
    };
    if (qrz)
        lookUpCall(Callbook::Qrz, id.call, m_sessions, false, this, [replies, arrived](const QByteArray &reply) {
            replies->qrz = reply;
            arrived();
        });
    if (hamQth)
        lookUpCall(Callbook::HamQth, id.call, m_sessions, false, this, [replies, arrived](const QByteArray &reply) {
            replies->hamQth = reply;
            arrived();
        });
}

void BulkLookup::writeRow(const QByteArray &qrzReply, const QByteArray &hamQthReply)
{
    const RowIdentity &id = m_rows[m_done];
    if (!qrzReply.isEmpty())
        writeCallbookReply(*m_grid, id, m_done + 1, Callbook::Qrz, qrzReply, bulkRule(Callbook::Qrz));
    if (!hamQthReply.isEmpty()) {
        const QString locator =
            writeCallbookReply(*m_grid, id, m_done + 1, Callbook::HamQth, hamQthReply, bulkRule(Callbook::HamQth));
        if (!locator.isEmpty() && m_locatorWritten)
            m_locatorWritten(locator);
    }
    emit progress(++m_done);
    next();
}

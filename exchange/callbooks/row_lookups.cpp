/*
 * Fills a log row's callbook columns from QRZ.com and HamQTH replies, either both services after a
 * QSO is saved or one service on demand. Each lookup takes the row's identity when it starts, and
 * the write-back goes through writeCallbookReply, which finds the QSO again and merges the reply
 * into its cells by a fill rule. Each path that sends a request emits finished once, after its
 * last reply is written or dropped; a return before any request emits nothing.
 */
#include "exchange/callbooks/row_lookups.h"
#include "exchange/callbooks/callbook_request.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "platform/grid_model.h"
#include "platform/net/network_routines.h"

#include <QAction>
#include <memory>

RowLookups::RowLookups(LookupTargets targets, CallbookSessions *sessions, QObject *parent)
    : QObject(parent), m_t(std::move(targets)), m_sessions(sessions)
{
}

bool RowLookups::inRange(int row) const
{
    // Row 0 is never looked up, and a row at or past RowCount is out.
    return row >= 1 && row < m_t.grid->RowCount();
}

QString writeCallbookReply(GridModel &grid, const RowIdentity &id, int row, Callbook service, const QByteArray &reply,
                           const FillRule &rule)
{
    // The QSO is found again from its identity, with row as where it was; r below 1 means it is
    // gone and nothing is written.
    const int r = findRow(grid, id, row);
    if (r < 1)
        return QString();
    QStringList cells;
    for (int c = 0; c < kCallbookColumns; ++c)
        cells << grid.Cells(kFirstCallbookColumn + c, r);
    CallbookValues values = callbookValues(service, reply);
    // Every value of a log row is upper case.
    values[kCallbookColumns - 1] = values[kCallbookColumns - 1].toUpper();
    // Only the cells whose text the rule changed are written back.
    const QStringList now = filledCells(cells, values, rule);
    for (int c = 0; c < kCallbookColumns; ++c)
        if (now[c] != cells[c])
            grid.SetCells(kFirstCallbookColumn + c, r, now[c]);
    const int locator = kLocatorColumn - kFirstCallbookColumn;
    // Only a HamQTH locator that changed the cell is reported; a QRZ.com locator, or one equal to
    // what was there, gives empty.
    if (service == Callbook::HamQth && now[locator] != cells[locator])
        return now[locator];
    return QString();
}

void RowLookups::writeBack(const RowIdentity &id, int row, Callbook service, const QByteArray &reply,
                           const FillRule &rule)
{
    const QString locator = writeCallbookReply(*m_t.grid, id, row, service, reply, rule);
    if (!locator.isEmpty() && m_t.locatorWritten)
        m_t.locatorWritten(locator);
}

void RowLookups::automatic(const RowIdentity &id, int row)
{
    if (!hayinternet() || !inRange(row))
        return;
    // A service takes part only when its menu action is checked and its session is connected; with
    // neither, nothing is sent and finished is not emitted.
    const bool qrz = m_t.qrz->isChecked() && m_sessions->qrzConnected();
    const bool hamQth = m_t.hamQth->isChecked() && m_sessions->hamQthConnected();
    if (!qrz && !hamQth)
        return;
    // QRZ.com's reply is written first, whatever order the replies come in.
    struct State
    {
        bool qrzPending;
        bool hamQthPending;
        bool hamQthHeld = false;
        QByteArray hamQthReply;
    };
    // Both callbacks share this state through a shared_ptr. If HamQTH answers first, its reply is
    // held while qrzPending is true; the QRZ.com reply then writes, clears qrzPending, sees the
    // hold and writes HamQTH's. If QRZ.com answers first, it writes and waits for hamQthPending to
    // clear. Either way finished is emitted once.
    auto state = std::make_shared<State>(State{qrz, hamQth});
    const auto writeHamQth = [this, id, row, state] {
        state->hamQthHeld = false;
        // An empty HamQTH reply is dropped, yet finished is still emitted.
        if (!state->hamQthReply.isEmpty())
            writeBack(id, row, Callbook::HamQth, state->hamQthReply, automaticRule(Callbook::HamQth));
        emit finished();
    };
    if (qrz)
        lookUpCall(Callbook::Qrz, id.call, m_sessions, true, this,
                   [this, id, row, state, writeHamQth](const QByteArray &reply) {
                       if (!reply.isEmpty())
                           writeBack(id, row, Callbook::Qrz, reply, automaticRule(Callbook::Qrz));
                       state->qrzPending = false;
                       if (state->hamQthHeld)
                           writeHamQth();
                       else if (!state->hamQthPending)
                           emit finished();
                   });
    if (hamQth)
        lookUpCall(Callbook::HamQth, id.call, m_sessions, true, this,
                   [state, writeHamQth](const QByteArray &reply) {
                       state->hamQthPending = false;
                       state->hamQthReply = reply;
                       state->hamQthHeld = true;
                       if (!state->qrzPending)
                           writeHamQth();
                   });
}

void RowLookups::single(Callbook service, int row)
{
    const bool qrz = service == Callbook::Qrz;
    // The chosen service's session key must also be usable; any failed check returns without
    // emitting finished.
    if (!(qrz ? m_sessions->qrzConnected() : m_sessions->hamQthConnected()) || !inRange(row)
        || !CallbookSessions::usable(qrz ? m_sessions->claveqrz : m_sessions->sesionhamqth))
        return;
    // The identity is taken now, so a row moved or deleted before the reply arrives is found again
    // or left alone.
    const RowIdentity id = rowIdentity(*m_t.grid, row);
    lookUpCall(service, id.call, m_sessions, true, this, [this, service, id, row](const QByteArray &reply) {
        // The row's data is renewed only from a reply that describes the call.
        if (hasCallRecord(service, reply))
            writeBack(id, row, service, reply, singleServiceRule(service));
        emit finished();
    });
}

void RowLookups::hamQthOnly(int row)
{
    single(Callbook::HamQth, row);
}

void RowLookups::qrzOnly(int row)
{
    single(Callbook::Qrz, row);
}

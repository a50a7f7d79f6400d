#include "exchange/callbooks/digital_lookup.h"
#include "exchange/callbooks/callbook_record.h"
#include "exchange/callbooks/callbook_request.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "platform/net/http_get.h"
#include "platform/net/network_routines.h"

namespace {

// The element fetch's time-outs: 2000 ms to connect, then 2000 ms to read.
void fetch(const QString &url, QObject *context, std::function<void(const QByteArray &)> done)
{
    httpGet({url, 2000, 2000 + 2000}, context,
            [done](const HttpReply &reply) { done(reply.ok ? reply.body : QByteArray()); });
}

} // namespace

TDameHamQTHMGM::TDameHamQTHMGM(const QString &call, QObject *context,
                               std::function<void(const MgmLookupResult &)> found)
    : FCallsign(call), m_context(context), m_found(std::move(found))
{
    // Nobody is left to take the result.
    if (context)
        connect(context, &QObject::destroyed, this, [this] { m_stopped = true; });
}

TDameHamQTHMGM *TDameHamQTHMGM::start(const QString &call, CallbookSessions *sessions, QObject *context,
                                      std::function<void(const MgmLookupResult &)> found)
{
    auto *lookup = new TDameHamQTHMGM(call, context, std::move(found));
    // The options are read now, on the user-interface thread.
    const bool hamQth = sessions && sessions->hamQthWanted();
    const bool qrz = sessions && sessions->qrzWanted();
    if (!hayinternet() || (!hamQth && !qrz)) {
        lookup->finish(nullptr);
        return lookup;
    }
    readCallbookAccount(lookup, [lookup, hamQth, qrz](const CallbookAccount &account) {
        lookup->m_account = account;
        if (lookup->m_stopped)
            lookup->finish(nullptr);
        else if (hamQth)
            lookup->hamQthBranch(qrz);
        else
            lookup->qrzBranch();
    });
    return lookup;
}

void TDameHamQTHMGM::stop()
{
    m_stopped = true;
}

void TDameHamQTHMGM::hamQthBranch(bool qrzAfter)
{
    const auto nothing = [this, qrzAfter] {
        if (qrzAfter && !m_stopped)
            qrzBranch();
        else
            finish(nullptr);
    };
    damesesionhamqth(m_account.user, m_account.password, this, [this, nothing](const QString &session) {
        if (m_stopped || !CallbookSessions::usable(session))
            return nothing();
        fetch(callbookLookupUrl(Callbook::HamQth, session, FCallsign), this, [this, nothing](const QByteArray &reply) {
            const QStringList t = callbookTexts(reply, {"nick", "adr_city", "adr_country", "grid"});
            if (t[0].isEmpty())
                return nothing();
            const MgmLookupResult result{t[0], t[1], t[2], t[3]};
            finish(&result);
        });
    });
}

void TDameHamQTHMGM::qrzBranch()
{
    dameclaveqrz(m_account.user, m_account.password, this, [this](const QString &key) {
        if (m_stopped || !CallbookSessions::usable(key))
            return finish(nullptr);
        fetch(callbookLookupUrl(Callbook::Qrz, key, FCallsign), this, [this](const QByteArray &reply) {
            // A reply without a callsign record (not found, an error) is no result.
            if (!hasCallRecord(Callbook::Qrz, reply))
                return finish(nullptr);
            const QStringList t = callbookTexts(reply, {"fname", "name", "addr2", "country", "grid"});
            const MgmLookupResult result{(t[0] + ' ' + t[1]).trimmed(), t[2], t[3], t[4]};
            finish(&result);
        });
    });
}

void TDameHamQTHMGM::finish(const MgmLookupResult *result)
{
    if (result && !m_stopped && m_context && m_found)
        m_found(*result);
    deleteLater();
}

#include "radio/pskreporter/psk_reporter.h"

#include "radio/pskreporter/ipfix_report.h"
#include "radio/pskreporter/report_blocks.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

#include <optional>

using namespace kjz::psk;

namespace {

quint32 observationDomain()
{
    static const quint32 id = QRandomGenerator::global()->generate();
    return id;
}

quint32 now()
{
    return quint32(QDateTime::currentSecsSinceEpoch());
}

std::optional<QHash<QString, QString>> readBlock(const QString &block, std::initializer_list<const char *> keys)
{
    const auto pairs = readReportBlock(block);
    if (!pairs)
        return std::nullopt;
    QHash<QString, QString> values;
    for (const auto &[key, value] : *pairs)
        values.insert(key, value);
    for (const char *key : keys)
        if (!values.contains(QLatin1String(key)))
            return std::nullopt;
    return values;
}

struct Pending
{
    ReceiverInfo receiver;
    QList<SenderRecord> senders;
};

} // namespace

class ReporterSession : public QObject
{
public:
    ReporterSession(PskReporter *owner, const QString &host, quint16 port)
        : QObject(owner), owner_(owner), port_(port), timing_(owner->timing())
    {
        flushTimer_.setInterval(timing_.sendIntervalMs);
        connect(&flushTimer_, &QTimer::timeout, this, [this] { flush(); });
        QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) { resolved(info); });
    }

    bool accepting() const { return state_ != State::Failed && !closing_; }

    void add(const ReceiverInfo &receiver, const SenderRecord &sender)
    {
        Pending *group = nullptr;
        for (Pending &p : pending_)
            if (p.receiver == receiver)
                group = &p;
        if (!group) {
            pending_.append({receiver, {}});
            group = &pending_.last();
        }
        // A station heard again before its datagram leaves goes once, as last heard.
        bool replaced = false;
        for (SenderRecord &r : group->senders)
            if (r.callsign.compare(sender.callsign, Qt::CaseInsensitive) == 0) {
                r = sender;
                replaced = true;
            }
        if (!replaced)
            group->senders.append(sender);
        if (state_ == State::Ready && message(*group, group->senders.size()).size() > timing_.maxDatagramBytes)
            flush();
    }

    void close()
    {
        closing_ = true;
        flushTimer_.stop();
        if (state_ != State::Resolving)
            finish();
    }

private:
    enum class State { Resolving, Ready, Failed };

    void resolved(const QHostInfo &info)
    {
        const QList<QHostAddress> addresses = info.addresses();
        if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
            state_ = State::Failed;
            pending_.clear();
            if (closing_)
                finish();
            else if (owner_->session_ == this)
                emit owner_->initializationFailed();
            return;
        }
        address_ = addresses.first();
        for (const QHostAddress &a : addresses)
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                address_ = a;
                break;
            }
        state_ = State::Ready;
        if (closing_) {
            finish();
            return;
        }
        templateClock_.start();
        flushTimer_.start();
        // What came while the name was looked up may already fill a datagram.
        for (const Pending &p : pending_)
            if (message(p, p.senders.size()).size() > timing_.maxDatagramBytes)
                flush();
    }

    void finish()
    {
        if (state_ == State::Ready)
            flush();
        if (owner_->session_ == this)
            owner_->session_ = nullptr;
        deleteLater();
    }

    bool templatesDue() const
    {
        return datagrams_ < timing_.firstDatagramsWithTemplates ||
               templateClock_.elapsed() >= timing_.templateIntervalMs;
    }

    QByteArray message(const Pending &p, qsizetype count) const
    {
        return reportMessage(now(), sequence_, observationDomain(), templatesDue(), p.receiver,
                             p.senders.first(count));
    }

    void flush()
    {
        for (Pending &p : pending_) {
            while (!p.senders.isEmpty()) {
                // As many stations as fit; one always goes.
                qsizetype n = 1;
                while (n < p.senders.size() && message(p, n + 1).size() <= timing_.maxDatagramBytes)
                    ++n;
                const bool templates = templatesDue();
                socket_.writeDatagram(message(p, n), address_, port_);
                if (templates && datagrams_ >= timing_.firstDatagramsWithTemplates)
                    templateClock_.restart();
                ++datagrams_;
                sequence_ += quint32(n + 1);
                p.senders.remove(0, n);
            }
        }
        pending_.clear();
    }

    PskReporter *owner_;
    quint16 port_;
    PskReporter::Timing timing_;
    State state_ = State::Resolving;
    bool closing_ = false;
    QHostAddress address_;
    // One socket for the session: every datagram leaves from the same port.
    QUdpSocket socket_;
    QTimer flushTimer_;
    QElapsedTimer templateClock_;
    QList<Pending> pending_;
    int datagrams_ = 0;
    quint32 sequence_ = 0;
};

PskReporter &PskReporter::instance()
{
    static PskReporter *reporter = new PskReporter;
    return *reporter;
}

bool PskReporter::initialize(const QString &host, const QString &port)
{
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (host.trimmed().isEmpty() || !ok || number == 0 || number > 65535)
        return false;
    if (session_)
        uninitialize();
    session_ = new ReporterSession(this, host.trimmed(), quint16(number));
    return true;
}

bool PskReporter::seenCallsign(const QString &remote, const QString &local, int flags)
{
    if (!session_ || !session_->accepting() || flags < 0 || flags > 255)
        return false;
    const auto r = readBlock(remote, {"call", "mode", "freq", "GRIDSQUARE,"});
    const auto l = readBlock(local, {"station_callsign", "my_gridsquare", "programid", "programversion", "my_antenna"});
    if (!r || !l)
        return false;
    bool ok = false;
    const quint64 hz = r->value("freq").toULongLong(&ok);
    if (!ok || hz > kMaxFrequencyHz || r->value("call").trimmed().isEmpty() ||
        l->value("station_callsign").trimmed().isEmpty())
        return false;
    const ReceiverInfo receiver{l->value("station_callsign"), l->value("my_gridsquare"),
                                l->value("programid") + l->value("programversion"), l->value("my_antenna")};
    const SenderRecord sender{r->value("call"), hz, r->value("mode"), r->value("GRIDSQUARE,"), quint8(flags), now()};
    session_->add(receiver, sender);
    return true;
}

void PskReporter::uninitialize()
{
    if (!session_)
        return;
    ReporterSession *s = session_;
    session_ = nullptr;
    s->close();
}

bool PskReporter::started() const
{
    return session_ && session_->accepting();
}

bool ReporterInitialize(const QString &host, const QString &port)
{
    return PskReporter::instance().initialize(host, port);
}

bool ReporterSeenCallsign(const QString &remote, const QString &local, int flags)
{
    return PskReporter::instance().seenCallsign(remote, local, flags);
}

void ReporterUninitialize()
{
    PskReporter::instance().uninitialize();
}

#include "ipfix_collector.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QtEndian>

namespace {

class Reader
{
public:
    Reader(const QByteArray &d, qsizetype from, qsizetype to) : d_(d), pos_(from), end_(to) {}
    bool left(qsizetype n) const { return pos_ + n <= end_; }
    qsizetype remaining() const { return end_ - pos_; }
    quint64 uint(int n)
    {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(d_[pos_++]);
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        const QByteArray b = d_.mid(pos_, n);
        pos_ += n;
        return b;
    }
    qsizetype pos() const { return pos_; }

private:
    const QByteArray &d_;
    qsizetype pos_, end_;
};

bool isString(const IpfixField &f)
{
    if (f.enterprise != 30351)
        return false;
    switch (f.id) {
    case 1: case 2: case 3: case 4: case 8: case 9: case 10: return true;
    default: return false;
    }
}

} // namespace

QString ipfixFieldName(const IpfixField &f)
{
    if (f.enterprise == 0 && f.id == 150)
        return "flowStartSeconds";
    if (f.enterprise == 30351) {
        static const QHash<int, QString> names{{1, "senderCallsign"},     {2, "receiverCallsign"},
                                               {3, "senderLocator"},      {4, "receiverLocator"},
                                               {5, "frequency"},          {6, "sNR"},
                                               {8, "decodingSoftware"},   {9, "antennaInformation"},
                                               {10, "mode"},              {11, "informationSource"}};
        if (names.contains(f.id))
            return names.value(f.id);
    }
    return QString("%1.%2").arg(f.enterprise).arg(f.id);
}

IpfixCollector::IpfixCollector()
{
    socket_.bind(QHostAddress::LocalHost, 0);
    connect(&socket_, &QUdpSocket::readyRead, this, [this] {
        while (socket_.hasPendingDatagrams())
            messages.append(decode(socket_.receiveDatagram().data()));
    });
}

bool IpfixCollector::waitFor(int count, int ms)
{
    QDeadlineTimer deadline(ms);
    while (messages.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return messages.size() >= count;
}

IpfixMessage IpfixCollector::decode(const QByteArray &d)
{
    IpfixMessage m;
    m.raw = d;
    if (d.size() < 16) {
        problems << "shorter than a header";
        return m;
    }
    Reader h(d, 0, 16);
    m.version = quint16(h.uint(2));
    m.length = quint16(h.uint(2));
    m.exportTime = quint32(h.uint(4));
    m.sequence = quint32(h.uint(4));
    m.domain = quint32(h.uint(4));
    if (m.version != 10)
        problems << QString("version %1").arg(m.version);
    if (m.length != d.size())
        problems << QString("length %1 in a datagram of %2").arg(m.length).arg(d.size());
    qsizetype pos = 16;
    while (pos < d.size()) {
        if (pos + 4 > d.size()) {
            problems << "set header cut short";
            break;
        }
        Reader sh(d, pos, pos + 4);
        const quint16 id = quint16(sh.uint(2));
        const quint16 len = quint16(sh.uint(2));
        m.setIds << id;
        if (len < 4 || pos + len > d.size()) {
            problems << QString("set %1 of length %2").arg(id).arg(len);
            break;
        }
        if (len % 4)
            problems << QString("set %1 not padded to four bytes").arg(id);
        Reader r(d, pos + 4, pos + len);
        if (id == 2 || id == 3) {
            while (r.remaining() >= 4) {
                IpfixTemplate t;
                t.options = id == 3;
                t.id = quint16(r.uint(2));
                const int count = int(r.uint(2));
                if (t.id == 0 && count == 0)
                    break; // padding
                if (t.options)
                    t.scopeCount = int(r.uint(2));
                if (t.id < 256)
                    problems << QString("template id %1").arg(t.id);
                if (t.options && (t.scopeCount == 0 || t.scopeCount > count))
                    problems << QString("options template %1 with scope count %2").arg(t.id).arg(t.scopeCount);
                for (int i = 0; i < count; ++i) {
                    if (!r.left(4)) {
                        problems << "field specifier cut short";
                        break;
                    }
                    IpfixField f;
                    const quint16 raw = quint16(r.uint(2));
                    f.id = raw & 0x7FFF;
                    f.length = quint16(r.uint(2));
                    if (raw & 0x8000)
                        f.enterprise = quint32(r.uint(4));
                    t.fields << f;
                }
                templates.insert(t.id, t);
                m.templates << t;
            }
            if (r.remaining() > 0 && r.bytes(r.remaining()) != QByteArray(r.remaining(), '\0'))
                problems << "padding not zero in a template set";
        } else if (id >= 256) {
            if (!templates.contains(id)) {
                problems << QString("data set %1 without its template").arg(id);
            } else {
                const IpfixTemplate &t = templates.value(id);
                while (r.remaining() > 0) {
                    // What is left can only be padding when no record fits in it.
                    const qsizetype start = r.pos();
                    IpfixRecord rec;
                    bool complete = true;
                    for (const IpfixField &f : t.fields) {
                        qsizetype n = f.length;
                        if (f.length == 0xFFFF) {
                            if (!r.left(1)) { complete = false; break; }
                            n = qsizetype(r.uint(1));
                            if (n == 255) {
                                if (!r.left(2)) { complete = false; break; }
                                n = qsizetype(r.uint(2));
                            }
                        }
                        if (!r.left(n)) { complete = false; break; }
                        if (isString(f))
                            rec.insert(ipfixFieldName(f), QString::fromUtf8(r.bytes(n)));
                        else
                            rec.insert(ipfixFieldName(f), QVariant::fromValue(r.uint(int(n))));
                    }
                    if (!complete) {
                        const QByteArray rest = d.mid(start, pos + len - start);
                        if (rest.size() >= 4 || rest != QByteArray(rest.size(), '\0'))
                            problems << QString("record of set %1 cut short").arg(id);
                        break;
                    }
                    (t.options ? m.receivers : m.senders) << rec;
                }
            }
        } else {
            problems << QString("set id %1").arg(id);
        }
        pos += len;
    }
    return m;
}

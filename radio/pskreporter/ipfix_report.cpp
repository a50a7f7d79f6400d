#include "radio/pskreporter/ipfix_report.h"

#include <QtEndian>

namespace kjz::psk {

namespace {

constexpr quint16 kVersion = 10;
constexpr quint16 kTemplateSet = 2;
constexpr quint16 kOptionsTemplateSet = 3;
constexpr quint16 kVariableLength = 0xFFFF;

// PSKReporter's information elements.
constexpr quint16 kSenderCallsign = 1;
constexpr quint16 kReceiverCallsign = 2;
constexpr quint16 kSenderLocator = 3;
constexpr quint16 kReceiverLocator = 4;
constexpr quint16 kFrequency = 5;
constexpr quint16 kDecodingSoftware = 8;
constexpr quint16 kAntennaInformation = 9;
constexpr quint16 kMode = 10;
constexpr quint16 kInformationSource = 11;
// IANA's flowStartSeconds.
constexpr quint16 kFlowStartSeconds = 150;

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void putEnterpriseField(QByteArray &out, quint16 id, quint16 length)
{
    put16(out, id | 0x8000);
    put16(out, length);
    put32(out, kEnterprise);
}

// A variable-length string: one length byte, or 255 and two length bytes.
void putString(QByteArray &out, const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > 0xFFFF)
        utf8.truncate(0xFFFF);
    if (utf8.size() < 255) {
        out.append(char(utf8.size()));
    } else {
        out.append(char(255));
        put16(out, quint16(utf8.size()));
    }
    out.append(utf8);
}

bool wide(const SenderRecord &r)
{
    return r.frequencyHz > 0xFFFFFFFFull;
}

// Closes a set begun at start: its length written, padded to four bytes.
void endSet(QByteArray &out, qsizetype start)
{
    while ((out.size() - start) % 4)
        out.append('\0');
    qToBigEndian(quint16(out.size() - start), out.data() + start + 2);
}

qsizetype beginSet(QByteArray &out, quint16 id)
{
    const qsizetype start = out.size();
    put16(out, id);
    put16(out, 0);
    return start;
}

void putSenderTemplate(QByteArray &out, quint16 id, bool wideFrequency, bool withLocator)
{
    put16(out, id);
    put16(out, withLocator ? 6 : 5);
    putEnterpriseField(out, kSenderCallsign, kVariableLength);
    putEnterpriseField(out, kFrequency, wideFrequency ? 5 : 4);
    putEnterpriseField(out, kMode, kVariableLength);
    if (withLocator)
        putEnterpriseField(out, kSenderLocator, kVariableLength);
    putEnterpriseField(out, kInformationSource, 1);
    put16(out, kFlowStartSeconds);
    put16(out, 4);
}

void putTemplates(QByteArray &out)
{
    qsizetype set = beginSet(out, kOptionsTemplateSet);
    put16(out, kReceiverTemplate);
    put16(out, 4); // fields
    put16(out, 1); // of which scope
    putEnterpriseField(out, kReceiverCallsign, kVariableLength);
    putEnterpriseField(out, kReceiverLocator, kVariableLength);
    putEnterpriseField(out, kDecodingSoftware, kVariableLength);
    putEnterpriseField(out, kAntennaInformation, kVariableLength);
    endSet(out, set);

    set = beginSet(out, kTemplateSet);
    putSenderTemplate(out, kSenderTemplate, false, true);
    putSenderTemplate(out, kSenderNoLocatorTemplate, false, false);
    putSenderTemplate(out, kSenderWideTemplate, true, true);
    putSenderTemplate(out, kSenderWideNoLocatorTemplate, true, false);
    endSet(out, set);
}

void putSender(QByteArray &out, const SenderRecord &r)
{
    putString(out, r.callsign);
    if (wide(r)) {
        out.append(char((r.frequencyHz >> 32) & 0xFF));
        put32(out, quint32(r.frequencyHz & 0xFFFFFFFFull));
    } else {
        put32(out, quint32(r.frequencyHz));
    }
    putString(out, r.mode);
    if (!r.locator.isEmpty())
        putString(out, r.locator);
    out.append(char(r.informationSource));
    put32(out, r.flowStartSeconds);
}

} // namespace

quint16 senderTemplateId(const SenderRecord &record)
{
    if (wide(record))
        return record.locator.isEmpty() ? kSenderWideNoLocatorTemplate : kSenderWideTemplate;
    return record.locator.isEmpty() ? kSenderNoLocatorTemplate : kSenderTemplate;
}

QByteArray reportMessage(quint32 exportTime, quint32 sequence, quint32 domain, bool withTemplates,
                         const ReceiverInfo &receiver, const QList<SenderRecord> &senders)
{
    QByteArray out;
    put16(out, kVersion);
    put16(out, 0);
    put32(out, exportTime);
    put32(out, sequence);
    put32(out, domain);
    if (withTemplates)
        putTemplates(out);

    qsizetype set = beginSet(out, kReceiverTemplate);
    putString(out, receiver.callsign);
    putString(out, receiver.locator);
    putString(out, receiver.software);
    putString(out, receiver.antenna);
    endSet(out, set);

    QList<quint16> ids;
    for (const SenderRecord &r : senders)
        if (!ids.contains(senderTemplateId(r)))
            ids.append(senderTemplateId(r));
    for (quint16 id : ids) {
        set = beginSet(out, id);
        for (const SenderRecord &r : senders)
            if (senderTemplateId(r) == id)
                putSender(out, r);
        endSet(out, set);
    }
    qToBigEndian(quint16(out.size()), out.data() + 2);
    return out;
}

} // namespace kjz::psk

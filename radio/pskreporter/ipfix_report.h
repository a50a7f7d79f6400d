// The reports PSKReporter's server takes: IPFIX messages (RFC 7011) with the
// receiver under an options template and the heard stations under a template,
// fields of the PSKReporter enterprise number.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kjz::psk {

constexpr quint32 kEnterprise = 30351;
constexpr quint16 kReceiverTemplate = 0x9992;
// The sender templates: the frequency in four bytes or, beyond them, in five;
// with the sender's locator or without it.
constexpr quint16 kSenderTemplate = 0x9993;
constexpr quint16 kSenderNoLocatorTemplate = 0x9994;
constexpr quint16 kSenderWideTemplate = 0x9995;
constexpr quint16 kSenderWideNoLocatorTemplate = 0x9996;
// The largest frequency the five-byte form holds.
constexpr quint64 kMaxFrequencyHz = (quint64(1) << 40) - 1;

struct ReceiverInfo
{
    QString callsign;
    QString locator;
    QString software;
    QString antenna;
    bool operator==(const ReceiverInfo &) const = default;
};

struct SenderRecord
{
    QString callsign;
    quint64 frequencyHz = 0;
    QString mode;
    QString locator; // left out of the record when empty
    quint8 informationSource = 0;
    quint32 flowStartSeconds = 0;
};

quint16 senderTemplateId(const SenderRecord &record);

// One message: the header, the templates when asked, the receiver's data set
// and the senders' data sets (one per template used, in order of first use).
QByteArray reportMessage(quint32 exportTime, quint32 sequence, quint32 domain, bool withTemplates,
                         const ReceiverInfo &receiver, const QList<SenderRecord> &senders);

} // namespace kjz::psk

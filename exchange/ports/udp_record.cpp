#include "exchange/ports/udp_record.h"

#include "exchange/fields/adif_field_reader.h"
#include "exchange/fields/adif_values.h"
#include "exchange/ports/command_message.h"

namespace {

std::optional<QString> field(const QString &text, const char *name, QString &error)
{
    const AdifField f = findAdifField(text, QLatin1StringView(name));
    if (f.status == AdifField::Bad && error.isEmpty())
        error = f.error;
    if (!f.ok())
        return std::nullopt;
    return f.value;
}

} // namespace

UdpRecord readUdpRecord(const QString &text)
{
    UdpRecord r;
    QString &e = r.error;
    r.call = field(text, "CALL", e).value_or(QString()).trimmed();
    r.band = field(text, "BAND", e);
    r.freq = field(text, "FREQ", e);
    if (r.freq)
        r.freq = receivedFrequency(*r.freq);
    r.mode = field(text, "SUBMODE", e);
    if (!r.mode || r.mode->trimmed().isEmpty())
        r.mode = field(text, "MODE", e);
    r.date = field(text, "QSO_DATE", e);
    r.time = field(text, "TIME_ON", e);
    r.rstSent = field(text, "RST_SENT", e);
    r.rstRcvd = field(text, "RST_RCVD", e);
    r.gridsquare = field(text, "GRIDSQUARE", e);
    r.comment = field(text, "COMMENT", e);
    if (!e.isEmpty())
        return r;
    if (r.call.isEmpty())
        e = QStringLiteral("sin indicativo (CALL)");
    else if (r.date && !readAdifDate(*r.date))
        e = QString::fromUtf8("fecha no válida (QSO_DATE ") + *r.date + u')';
    else if (r.time && !readAdifTime(*r.time))
        e = QString::fromUtf8("hora no válida (TIME_ON ") + *r.time + u')';
    if (e.isEmpty()) {
        if (r.date)
            r.date = adifDateToLog(*r.date);
        if (r.time)
            r.time = adifTimeToLog(*r.time);
    }
    return r;
}

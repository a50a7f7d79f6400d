#include "exchange/ports/udp_record.h"

#include "exchange/fields/adif_field_reader.h"
#include "exchange/fields/adif_values.h"
#include "exchange/fields/one_line_value.h"
#include "exchange/ports/command_message.h"

namespace {

std::optional<QString> field(const QString &text, const char *name, QString &error)
{
    const AdifField f = findAdifField(text, QLatin1StringView(name));
    if (f.status == AdifField::Bad && error.isEmpty())
        error = f.error;
    if (!f.ok())
        return std::nullopt;
    return valorRecibido(f.value, qstrcmp(name, "COMMENT") == 0);
}

// A band or mode that is none of the selector's items counts as absent.
std::optional<QString> fromList(std::optional<QString> value, const QStringList &list)
{
    if (value && !list.contains(*value))
        return std::nullopt;
    return value;
}

} // namespace

UdpRecord readUdpRecord(const QString &text, const QStringList &bands, const QStringList &modes)
{
    UdpRecord r;
    QString &e = r.error;
    r.call = field(text, "CALL", e).value_or(QString());
    r.band = fromList(field(text, "BAND", e), bands);
    r.freq = field(text, "FREQ", e);
    if (r.freq)
        r.freq = receivedFrequency(*r.freq);
    r.mode = fromList(field(text, "SUBMODE", e), modes);
    if (!r.mode)
        r.mode = fromList(field(text, "MODE", e), modes);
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

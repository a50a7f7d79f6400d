#include "exchange/ports/udp_record.h"

#include "core/qso/record_band_mode.h"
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

std::optional<QString> unlessEmpty(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

UdpRecord readUdpRecord(const QString &text, const QStringList &bands, const QStringList &modes)
{
    UdpRecord r;
    QString &e = r.error;
    r.call = field(text, "CALL", e).value_or(QString());
    const QString band = field(text, "BAND", e).value_or(QString());
    r.freq = field(text, "FREQ", e);
    if (r.freq)
        r.freq = receivedFrequency(*r.freq);
    r.band = unlessEmpty(bandaDeRegistro(band, r.freq.value_or(QString()), bands));
    const QString submode = field(text, "SUBMODE", e).value_or(QString());
    r.mode = unlessEmpty(modoDeRegistro(submode, field(text, "MODE", e).value_or(QString()), modes));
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

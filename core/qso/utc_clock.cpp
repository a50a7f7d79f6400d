#include "core/qso/utc_clock.h"

// Written out by hand: a format pattern goes through the locale's machinery on every QSO and clock tick.
QString HoraUTC(const QDateTime &utc)
{
    const QTime t = utc.toUTC().time();
    return t.isValid() ? QString::asprintf("%02d:%02d", t.hour(), t.minute()) : QString();
}

QString FechaUTC(const QDateTime &utc)
{
    const QDate d = utc.toUTC().date();
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return utc.toUTC().toString(QStringLiteral("yyyy/MM/dd"));
    return QString::asprintf("%04d/%02d/%02d", d.year(), d.month(), d.day());
}

QString HoraUTC()
{
    return HoraUTC(QDateTime::currentDateTimeUtc());
}

QString FechaUTC()
{
    return FechaUTC(QDateTime::currentDateTimeUtc());
}

namespace {
std::optional<int> numero(const QString &texto, int desde, int largo)
{
    if (texto.size() < desde + largo)
        return std::nullopt;
    int valor = 0;
    for (int i = desde; i < desde + largo; ++i) {
        const QChar c = texto.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}
} // namespace

std::optional<QDateTime> momentoQso(const QString &fecha, const QString &hora)
{
    const auto anyo = numero(fecha, 0, 4), mes = numero(fecha, 5, 2), dia = numero(fecha, 8, 2);
    const auto hh = numero(hora, 0, 2), mm = numero(hora, 3, 2);
    if (!anyo || !mes || !dia || !hh || !mm)
        return std::nullopt;
    const QDate d(*anyo, *mes, *dia);
    const QTime t(*hh, *mm, 0);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, Qt::UTC);
}

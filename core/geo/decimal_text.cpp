#include "core/geo/decimal_text.h"

#include <charconv>
#include <cmath>

std::optional<double> parseDecimal(const QString &text)
{
    // Plain C-locale syntax: [sign] digits [. digits] [e [sign] digits].
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    char buf[64];
    qsizetype n = 0;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E';
        if (!allowed)
            return std::nullopt;
        buf[n++] = char(u);
    }
    const char *first = buf;
    const char *last = buf + n;
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString formatGeneral(double value)
{
    return QString::number(value, 'g', 15);
}

QString formatCoordinate(double value)
{
    const double fiveDigits = QString::number(value, 'e', 4).toDouble();
    return QString::number(fiveDigits, 'f', 3);
}

double roundHalfEven(double value)
{
    // The default floating-point rounding mode sends halves to even.
    return std::nearbyint(value);
}

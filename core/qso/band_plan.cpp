#include "core/qso/band_plan.h"

#include "core/geo/decimal_text.h"

namespace {
struct Rango
{
    double desde;
    double hasta;
    const char *banda;
};

// Tested in this order; the first range that holds the frequency wins.
const Rango kRangos[] = {
    {47000, 47200, "6MM"}, {24000, 24250, "1.5CM"}, {10000, 10500, "3CM"}, {5650, 5925, "6CM"},
    {3300, 3500, "9CM"},   {2300, 2450, "13CM"},    {1240, 1300, "23CM"},  {902, 928, "33CM"},
    {420, 450, "70CM"},    {220, 225, "1,25M"},     {144, 148, "2M"},      {70, 70.5, "4M"},
    {50, 54, "6M"},        {28, 29.7, "10M"},       {26.965, 27.405, "11M"}, {24.89, 24.99, "12M"},
    {21, 21.45, "15M"},    {18.068, 18.168, "17M"}, {14, 14.35, "20M"},    {10, 10.15, "30M"},
    {7, 7.3, "40M"},       {5.2, 5.5, "60M"},       {3.5, 3.9, "80M"},     {1.8, 2, "160M"},
};

struct PorDefecto
{
    const char *banda;
    const char *frecuencia;
};

const PorDefecto kPorDefecto[] = {
    {"160M", "1.870"},   {"80M", "3.580"},     {"60M", "5.868"},     {"40M", "7.042"},
    {"30M", "10.140"},   {"20M", "14.070"},    {"17M", "18.100"},    {"15M", "21.070"},
    {"12M", "24.910"},   {"11M", "27.165"},    {"10M", "28.120"},    {"6M", "51.000"},
    {"4M", "70.150"},    {"2M", "145.500"},    {"70CM", "435.000"},  {"23CM", "1272.000"},
    {"13CM", "2320.000"},
};

} // namespace

int digitosMHz(const QString &banda)
{
    const QString b = banda.toUpper();
    for (const char *x : {"160M", "80M", "60M", "40M"})
        if (b == QLatin1String(x))
            return 1;
    for (const char *x : {"30M", "20M", "17M", "15M", "12M", "11M", "10M", "6M", "4M"})
        if (b == QLatin1String(x))
            return 2;
    for (const char *x : {"2M", "1.25M", "70CM", "33CM"})
        if (b == QLatin1String(x))
            return 3;
    for (const char *x : {"23CM", "13CM", "9CM", "6CM"})
        if (b == QLatin1String(x))
            return 4;
    for (const char *x : {"3CM", "1.5CM", "6MM"})
        if (b == QLatin1String(x))
            return 5;
    return 0;
}

QString mensajeFrecuenciaFueraDeBanda()
{
    return QStringLiteral("La frecuencia debe de tener los MHZ separados del resto por un punto\r\n"
                          "y debe estar dentro de las asignadas para el uso por radioaficionados.\r\n"
                          "Ejemplo: 7.000 MHZ");
}

QString bandaDeFrecuencia(double mhz)
{
    for (const Rango &r : kRangos)
        if (mhz >= r.desde && mhz <= r.hasta)
            return QString::fromLatin1(r.banda);
    return QString();
}

QString frecuenciaPorDefecto(const QString &banda)
{
    for (const PorDefecto &d : kPorDefecto)
        if (banda == QLatin1String(d.banda))
            return QString::fromLatin1(d.frecuencia);
    return QString();
}

QString informePorModo(const QString &modo)
{
    if (modo == u"FT8" || modo == u"FT4")
        return QStringLiteral("+00");
    if (modo == u"CW" || modo == u"RTTY" || modo == u"PSK")
        return QStringLiteral("599");
    return QStringLiteral("59");
}

QString FormatRigFrequency(const QString &banda, const QString &frecuencia)
{
    QString digitos;
    for (QChar c : frecuencia)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    int i = 0;
    while (i < digitos.size() - 1 && digitos.at(i) == u'0')
        ++i;
    digitos = digitos.mid(i);
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    const int n = digitosMHz(banda);
    if (n < digitos.size())
        digitos.insert(n, u'.');
    return digitos;
}

QString frecuenciaRecibida(const QString &banda, const QString &frecuencia)
{
    if (!parseDecimal(frecuencia))
        return QString();
    // Presets, memories and the cluster put whole kHz into the box; the log keeps MHz.
    if (digitosMHz(banda) == 0)
        return frecuencia.trimmed();
    return FormatRigFrequency(banda, frecuencia);
}

QString frecuenciaDeColumna(const QString &banda, const QString &frecuencia)
{
    return frecuenciaRecibida(banda, QString(frecuencia).remove(u',').left(8));
}

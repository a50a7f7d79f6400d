/*
 * Frequency helpers of the digital window. A preset table lists BPSK and RTTY frequencies per
 * band. itemsPresets flattens it into a list behind a prompt, and presetDeItem parses an item back
 * by finding its kHz in the same table, so the item text and the parser must keep one format. A
 * second kHz range table names the band of a memory frequency.
 */
#include "radio/digital/digital_frequencies.h"

#include "core/geo/decimal_text.h"
#include "core/qso/band_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct FilaPreset
{
    const char *banda;
    std::vector<int> bpsk, rtty;
};

const std::vector<FilaPreset> &tablaPresets()
{
    // Built once, on first use; the row a frequency sits in gives the band that presetDeItem
    // returns.
    static const std::vector<FilaPreset> tabla{
        {"160M", {1807}, {1800, 1830, 1840}},
        {"80M", {3580}, {3520, 3525, 3570, 3590, 3600, 3620, 3630}},
        {"40M", {7030, 7070}, {7020, 7025, 7035, 7040, 7045, 7050, 7080, 7100}},
        {"30M", {10135}, {10120, 10140, 10150}},
        {"20M", {14070}, {14060, 14080, 14100, 14120}},
        {"17M", {18100}, {18110}},
        {"15M", {21070}, {21060, 21080, 21100, 21120, 21150}},
        {"12M", {24920}, {24910, 24930}},
        {"11M", {27365, 27375}, {}},
        {"10M", {28120}, {28050, 28060, 28080, 28100, 28150}},
    };
    return tabla;
}

QString textoItem(int khz, const char *modo)
{
    return QString::number(khz) + ".000 " + QLatin1String(modo);
}

struct RangoMemoria
{
    qint64 desde, hasta;
    const char *banda;
};
constexpr RangoMemoria kRangos[] = {
    {1810, 2700, "160M"},     {3500, 3800, "80M"},      {5351, 5366, "60M"},    {7000, 7200, "40M"},
    {10000, 10150, "30M"},    {14000, 14350, "20M"},    {18068, 18168, "17M"},  {21000, 21450, "15M"},
    {24890, 24990, "12M"},    {26000, 27999, "11M"},    {28000, 29700, "10M"},  {50000, 52000, "6M"},
    {70150, 70200, "4M"},     {144000, 146000, "2M"},   {430000, 440000, "70CM"},
};
} // namespace

QString promptPresets()
{
    return QStringLiteral("Selecciona una frecuencia...");
}

QStringList itemsPresets()
{
    std::vector<int> bpsk, rtty;
    for (const FilaPreset &f : tablaPresets()) {
        bpsk.insert(bpsk.end(), f.bpsk.begin(), f.bpsk.end());
        rtty.insert(rtty.end(), f.rtty.begin(), f.rtty.end());
    }
    // Sorted per mode, so the list holds every BPSK preset in rising kHz, then every RTTY one.
    std::sort(bpsk.begin(), bpsk.end());
    std::sort(rtty.begin(), rtty.end());
    QStringList items{promptPresets()};
    for (int k : bpsk)
        items << textoItem(k, "BPSK");
    for (int k : rtty)
        items << textoItem(k, "RTTY");
    return items;
}

std::optional<Preset> presetDeItem(const QString &item)
{
    // The prompt is shorter than the mode and decimals that every item ends in.
    if (item.size() <= 9)
        return std::nullopt;
    bool ok = false;
    // Every item ends in ".000 " and a four-letter mode, nine characters in all: "14070.000 BPSK"
    // leaves "14070".
    const double khz = item.left(item.size() - 9).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Any item not ending in " RTTY" is searched among the BPSK presets and, when found, comes
    // back with mode "PSK".
    const bool rtty = item.endsWith(QLatin1String(" RTTY"));
    for (const FilaPreset &f : tablaPresets()) {
        const std::vector<int> &lista = rtty ? f.rtty : f.bpsk;
        // Rounded to whole kHz only for the search; the Preset keeps the parsed value.
        if (std::find(lista.begin(), lista.end(), int(std::lround(khz))) != lista.end())
            return Preset{khz, QString::fromLatin1(f.banda), rtty ? QStringLiteral("RTTY") : QStringLiteral("PSK")};
    }
    return std::nullopt;
}

QString bandaDeMemoria(qint64 khz)
{
    // Ends included; a frequency between ranges, such as 4000, gives an empty band.
    for (const RangoMemoria &r : kRangos)
        if (khz >= r.desde && khz <= r.hasta)
            return QString::fromLatin1(r.banda);
    return QString();
}

// Only text that reads as a whole number is padded to three characters: " 5 " gives "005" and "42"
// gives "042". "599" or "5NN" come back only trimmed.
QString completaIntercambio(const QString &texto)
{
    QString t = texto.trimmed();
    bool entero = false;
    t.toLongLong(&entero);
    if (entero) {
        if (t.size() == 1)
            t.prepend(QStringLiteral("00"));
        else if (t.size() == 2)
            t.prepend(u'0');
    }
    return t.trimmed();
}

QString frecuenciaHzDeCaja(const QString &banda, const QString &caja)
{
    // The text from frecuenciaDeColumna is read as MHz and rounded to whole Hz, so 14.0705 gives
    // "14070500". Unreadable text gives an empty string.
    const auto mhz = parseDecimal(frecuenciaDeColumna(banda, caja));
    return mhz ? QString::number(qRound64(*mhz * 1e6)) : QString();
}

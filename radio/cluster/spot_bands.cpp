/*
 * Maps spot frequencies to bands in two ways. BandFromKHz goes through the shared band plan in
 * MHz. The cluster filter uses its own kHz table here, whose row order sets both the filter items
 * and what each index means.
 */
#include "radio/cluster/spot_bands.h"

#include "core/qso/band_plan.h"

namespace {
struct Filtro
{
    const char *banda;
    double desde; // kHz, both ends included
    double hasta;
};

constexpr Filtro kFiltros[] = {
    {"160M", 1810, 2700},      {"80M", 3500, 3800},      {"60M", 5351, 5367},   {"40M", 7000, 7200},
    {"30M", 10000, 10150},     {"20M", 14000, 14350},    {"17M", 18068, 18168}, {"15M", 21000, 21450},
    {"12M", 24890, 24990},     {"10M", 28000, 29700},    {"6M", 50000, 52000},  {"4M", 70150, 70200},
    {"2M", 144000, 146000},    {"70CM", 430000, 440000},
};
constexpr int kFiltroCount = int(sizeof(kFiltros) / sizeof(kFiltros[0]));
} // namespace

QString BandFromKHz(double khz)
{
    // The band plan takes MHz, so 14025 kHz is passed as 14.025.
    return bandaDeFrecuencia(khz / 1000.0);
}

QStringList spotFilterItems()
{
    QStringList items{QStringLiteral("TODAS")};
    for (const Filtro &f : kFiltros)
        items << QString::fromLatin1(f.banda);
    return items;
}

bool spotPassesFilter(int index, double khz)
{
    if (index == 0)
        return true;
    if (index < 1 || index > kFiltroCount)
        return false;
    // Item 0 is "TODAS", so item 3 is the third row, 60M, which passes 5351 to 5367 kHz.
    const Filtro &f = kFiltros[index - 1];
    return khz >= f.desde && khz <= f.hasta;
}

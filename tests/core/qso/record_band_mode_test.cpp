#include "core/qso/record_band_mode.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QStringList kBandas{"160M", "80M", "40M", "20M", "11M", "10M", "6M", "2M", "70CM"};
const QStringList kModos{"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT4", "FT8", "DVOICE", "OTRO"};

TEST(RecordBandMode, WhatTheRecordCarriesWhateverTheSelectorsList)
{
    const struct
    {
        const char *banda, *frecuencia, *logada;
    } bandas[] = {
        {"20M", "14.074", "20M"},       {"630M", "0.474200", "630M"}, {"2190M", "0.137500", "2190M"},
        {"1,25M", "", "1,25M"},         {"1.25CM", "", "1.25CM"},     {"", "14.074000", "20M"},
        {"", "7.074000", "40M"},        {"", "0.474200", ""},         {"", "", ""},
        // What is no band gives way to the frequency.
        {"2", "", ""},                  {"AUTO", "50.313", "6M"},     {"40M", "14.074", "40M"},
    };
    for (const auto &c : bandas)
        EXPECT_EQ(bandaDeRegistro(c.banda, c.frecuencia, kBandas), c.logada) << c.banda << " " << c.frecuencia;

    const struct
    {
        const char *submodo, *modo, *logado;
    } modos[] = {
        {"Q65", "MFSK", "Q65"}, {"JS8", "MFSK", "JS8"}, {"FT4", "MFSK", "FT4"}, {"", "MSK144", "MSK144"},
        {"", "FT8", "FT8"},     {"FT4", "", "FT4"},     {"", "", ""},
        // A submode that only refines a listed mode leaves it.
        {"USB", "SSB", "SSB"},  {"PSK31", "PSK", "PSK"}, {"FT4", "SSB", "FT4"},
    };
    for (const auto &c : modos)
        EXPECT_EQ(modoDeRegistro(c.submodo, c.modo, kModos), c.logado) << c.submodo << " " << c.modo;

    const struct
    {
        const char *frecuencia, *banda, *logada;
    } frecuencias[] = {
        {"14.074000", "40M", "14.074000"}, {"7.074000", "20M", "7.074000"}, {"0.474200", "630M", "0.474200"},
        {"0.137500", "", "0.137500"},      {" 14.074 ", "20M", "14.074"},   {"abc", "20M", ""},
        // In no band: whole kHz, or a decimal comma the sender wrote, read by its own band.
        {"14074", "20M", "14.074"},        {"7074", "40M", "7.074"},        {"144300", "2M", "144.300"},
        {"14074", "", "14074"},            {"14074", "40M", "14074"},       {"140740000", "20M", "14.074000"},
    };
    for (const auto &c : frecuencias)
        EXPECT_EQ(frecuenciaDeRegistro(c.frecuencia, c.banda), c.logada) << c.frecuencia << " " << c.banda;
}

} // namespace

#include "radio/omnirig/rig_bits.h"
#include "radio/rig/rig_bands.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>
#include <hamlib/rig.h>

TEST(RigBands, PollRangesAreTestedInOrderWithBothEndsIncluded)
{
    const struct {
        qint64 hz;
        const char *band; // nullptr: outside every band
    } cases[] = {
        {7150000, "40M"},    {7000000, "40M"},   {7300000, "40M"},   {7300001, nullptr},
        {27999999, "11M"},   {28000000, "10M"},  {5868000, nullptr}, {5200000, "60M"},
        {0, nullptr},        {144000000, "2M"},  {433300000, "70CM"}, {10150000, "30M"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hz);
        const int row = filaDeFrecuencia(c.hz);
        if (!c.band)
            EXPECT_EQ(row, -1);
        else
            EXPECT_EQ(QString(bandasRig()[row].banda), c.band);
    }
}

TEST(RigBands, MarkerRoundsHalvesToEvenAndIsNotClamped)
{
    EXPECT_EQ(posicionMarcador(7150000, 7000000, 7300000), 216);
    EXPECT_EQ(posicionMarcador(7500000, 7400000, 7600000), 216);
    EXPECT_EQ(posicionMarcador(7000000, 7000000, 7300000), 8);
    EXPECT_EQ(posicionMarcador(7300000, 7000000, 7300000), 424);
    // 8 + 0.5 and 8 + 1.5: halves go to the even pixel.
    EXPECT_EQ(posicionMarcador(500, 0, 416000), 8);
    EXPECT_EQ(posicionMarcador(1500, 0, 416000), 10);
    // The 60M button's scale ends below its remembered frequency.
    EXPECT_EQ(posicionMarcador(5868000, 5250000, 5410000), 1615);
    EXPECT_EQ(frecuenciaDeMarcador(216, 7000000, 7300000), 7150000);
    EXPECT_EQ(frecuenciaDeMarcador(9, 7000000, 7300000), 7000721);
}

TEST(RigBands, MainFrequencyIsMegahertzForBandsAndOutsideThem)
{
    const struct {
        const char *band;
        qint64 hz;
        const char *text;
    } cases[] = {
        {"40M", 7150000, "7.150"},       {"40M", 7042500, "7.0425"},     {"20M", 14074000, "14.074"},
        {"20M", 14074001, "14.074001"},  {"2M", 145000000, "145.000"},   {"11M", 27999999, "27.999999"},
        {"70CM", 433300000, "433.300"},  {"OUT", 7500000, "7.500"},      {"OUT", 500000, "0.500"},
        {"OUT", 0, "0"},                 {"OUT", 5868000, "5.868"},      {"OUT", 1234, "0.001234"},
        {"OUT", 26000500, "26.0005"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(frecuenciaPrincipal(c.band, c.hz), c.text);
    }
    EXPECT_EQ(textoKHz(7042500), "7042.500");
    EXPECT_EQ(textoKHz(0), "0.000");
}

TEST(RigBands, ModeBitsAndHamlibModesBothWays)
{
    const struct {
        int bit;
        rmode_t hamlib;
        const char *text;
    } cases[] = {
        {RigBit::CW, RIG_MODE_CW, "CW"},        {RigBit::CWR, RIG_MODE_CWR, "CW"},
        {RigBit::USB, RIG_MODE_USB, "USB"},     {RigBit::LSB, RIG_MODE_LSB, "LSB"},
        {RigBit::DigU, RIG_MODE_PKTUSB, "DIG/U"}, {RigBit::DigL, RIG_MODE_PKTLSB, "DIG/L"},
        {RigBit::AM, RIG_MODE_AM, "AM"},        {RigBit::FM, RIG_MODE_FM, "FM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bitDeModoHamlib(c.hamlib), c.bit);
        EXPECT_EQ(modoHamlibDeBit(c.bit), c.hamlib);
        EXPECT_EQ(RigModeToText(c.bit), c.text);
    }
    for (rmode_t other : {RIG_MODE_RTTY, RIG_MODE_RTTYR, RIG_MODE_WFM, RIG_MODE_PKTFM}) {
        EXPECT_EQ(RigModeToText(bitDeModoHamlib(other)), "FSK");
    }
    EXPECT_EQ(modoHamlibDeBit(RigBit::Tx), RIG_MODE_NONE);
}

#include "core/logbook/log_book_file.h"
#include "platform/grid_model.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace logbook;

TEST(LogBookFile, SafeLogNames)
{
    const std::pair<const char *, bool> cases[] = {
        {"PRUEBA", true},      {"CONCURSO 2024", true}, {"EA-DX_1.B", true}, {"ÑANDÚ", true},
        {"", false},           {".", false},            {"..", false},       {".OCULTO", false},
        {"../CONFIG", false},  {"A/B", false},          {"A\\B", false},     {"TAB\tX", false},
        {"LINEA\nX", false},   {"A:B", false},          {"A*", false}};
    for (const auto &[name, safe] : cases) {
        EXPECT_EQ(isSafeLogName(QString::fromUtf8(name)), safe) << name;
        EXPECT_EQ(parametersPath(QString::fromUtf8(name)).isEmpty(), !safe) << name;
    }
}

TEST(LogBookFile, GridPathReplacesTheLastThreeCharacters)
{
    EXPECT_EQ(gridPathOf("/p/logs/PRUEBA.zqe"), "/p/logs/PRUEBA.grd");
}

TEST(LogBookFile, NextSerialIsTheHighestPlusOne)
{
    struct Case { QStringList serials; int expected; };
    const Case cases[] = {{{}, 1}, {{"00003", "00004"}, 5}, {{"00004", "00005"}, 6},
                          {{"00007", "00002"}, 8}, {{"X", "00002"}, 3}};
    for (const Case &c : cases) {
        GridModel grid(30, int(c.serials.size()) + 2);
        for (int i = 0; i < c.serials.size(); ++i)
            grid.SetCells(0, i + 1, c.serials[i]);
        grid.SetCells(0, grid.RowCount() - 1, ">>");
        EXPECT_EQ(nextSerial(grid), c.expected) << c.serials.join(',').toStdString();
    }
}

TEST(LogBookFile, CorrectionFactorText)
{
    EXPECT_EQ(parseFc("--"), 0.0);
    EXPECT_EQ(parseFc(""), 0.0);
    EXPECT_EQ(parseFc("1.5"), 1.5);
    EXPECT_EQ(parseFc("1,5"), 0.0);
    QStringList lines = creationLines({});
    putSelectorLines(lines, defaultBands(), defaultModes(), 0);
    EXPECT_EQ(lines[kLineFc], "--");
    putSelectorLines(lines, defaultBands(), defaultModes(), 1.25);
    EXPECT_EQ(lines[kLineFc], "1.25");
}

TEST(LogBookFile, DefaultFrequencies)
{
    EXPECT_EQ(defaultFrequency("40M"), "7.042");
    EXPECT_EQ(defaultFrequency("11M"), "27.165");
    EXPECT_EQ(defaultFrequency("6CM"), QString());
    EXPECT_EQ(defaultBands().size(), 21);
    EXPECT_EQ(defaultBands().at(3), "40M");
    EXPECT_EQ(defaultModes().size(), 12);
}

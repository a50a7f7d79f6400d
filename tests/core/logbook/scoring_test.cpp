#include "core/logbook/scoring.h"
#include "support/qt_printers.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace scoring;

namespace {

// Entities by prefix, enough for the cases below.
std::optional<QString> entityOf(const QString &call)
{
    if (call.startsWith("EA6"))
        return QString("EA6");
    for (const char *p : {"EA", "EB", "EC", "ED", "EG", "EH", "AM", "AO"})
        if (call.startsWith(p))
            return QString("EA");
    if (call.startsWith('W') || call.startsWith('K'))
        return QString("K");
    if (call.startsWith("XX"))
        return std::nullopt; // the lookup fails
    return call.left(2);
}

struct Contact
{
    const char *call, *band, *date, *report;
};

// Grid rows: the QSOs, then the marker row.
QList<Qso> logOf(const std::vector<Contact> &contacts)
{
    QList<Qso> rows;
    for (const Contact &c : contacts)
        rows.append(Qso{c.call, c.date, c.band, c.report, entityOf(c.call).value_or(QString())});
    rows.append(Qso{});
    return rows;
}

struct Column
{
    QString band, points, mults;
};

struct Case
{
    const char *name;
    Params params;
    std::vector<Contact> contacts;
    std::vector<Column> columns; // columns 1.. in order
    QString totalPoints, totalMults, label;
};

Params params(const char *ea, const char *dx, const char *mdx, const char *mm, int distritos = 0,
              int distritosea = 0, const char *mea = "0")
{
    return {ea, dx, mdx, mm, mea, distritos, distritosea};
}

TEST(Scoring, ContestLogsUnderEachRuleBlock)
{
    const Case cases[] = {
        {"worked example: EA vs DX points, entity multipliers", params("1", "3", "1", "0"),
         {{"EA1AAA", "20M", "2024/01/01", "59 LE"}, {"DL1ABC", "20M", "2024/01/01", "59 1"},
          {"DL1ABC", "20M", "2024/01/01", "59 2"}},
         {{"20M", "4", "2"}}, "4", "2", "PUNTOS: 8"},
        {"all multiplier rules off", params("1", "3", "0", "0"),
         {{"EA1AAA", "20M", "2024/01/01", "59"}, {"DL1ABC", "40M", "2024/01/01", "59"}},
         {{"20M", "1", ""}, {"40M", "3", ""}}, "4", "0", "PUNTOS: 0"},
        {"same call, same band, two dates both score", params("1", "3", "0", "0"),
         {{"DL1ABC", "20M", "2024/01/01", "59"}, {"DL1ABC", "20M", "2024/01/02", "59"}},
         {{"20M", "6", ""}}, "6", "0", "PUNTOS: 0"},
        {"one entity on two bands: a multiplier in each", params("1", "1", "1", "0"),
         {{"DL1ABC", "20M", "d", "59"}, {"DL2XYZ", "40M", "d", "59"}, {"DL3QQ", "40M", "d", "59"}},
         {{"20M", "1", "1"}, {"40M", "2", "1"}}, "3", "2", "PUNTOS: 6"},
        {"registration multipliers for Spanish QSOs only", params("1", "1", "0", "2"),
         {{"DL1ABC", "40M", "d", "599 M"}, {"EA1AAA", "20M", "d", "59 LE"}, {"EA4BBB", "20M", "d", "59 LE"},
          {"EA6CC", "20M", "d", "599 PM"}},
         {{"40M", "1", "0"}, {"20M", "3", "4"}}, "4", "4", "PUNTOS: 16"},
        {"DXCC districts", params("0", "1", "1", "0", 1),
         {{"W1AW", "20M", "d", "59"}, {"W1XYZ", "20M", "d", "59"}, {"K1ABC", "20M", "d", "59"},
          {"VE3AA", "20M", "d", "59"}, {"VE3BB", "20M", "d", "59"}, {"JA0XX", "20M", "d", "59"}},
         {{"20M", "6", "6"}}, "6", "6", "PUNTOS: 36"},
        {"Spanish districts; EA0 is none", params("1", "1", "0", "0", 0, 1, "2"),
         {{"EA1AAA", "40M", "d", "59"}, {"EC1BBB", "40M", "d", "59"}, {"EA0XX", "40M", "d", "59"},
          {"EA4CC", "40M", "d", "59"}},
         {{"40M", "4", "4"}}, "4", "4", "PUNTOS: 16"},
        {"a later DL1 cancels Spanish district 1", params("1", "1", "0", "0", 0, 1, "2"),
         {{"EA1AAA", "40M", "d", "59"}, {"DL1ZZ", "40M", "d", "59"}},
         {{"40M", "2", "0"}}, "2", "0", "PUNTOS: 0"},
        {"multi-band: the eighth band goes to column 9, out of the totals", params("1", "1", "0", "0"),
         {{"DL1A", "160M", "d", "59"}, {"DL1A", "80M", "d", "59"}, {"DL1A", "40M", "d", "59"},
          {"DL1A", "20M", "d", "59"}, {"DL1A", "15M", "d", "59"}, {"DL1A", "10M", "d", "59"},
          {"DL1A", "6M", "d", "59"}, {"DL1A", "2M", "d", "59"}},
         {{"160M", "1", ""}, {"80M", "1", ""}, {"40M", "1", ""}, {"20M", "1", ""}, {"15M", "1", ""},
          {"10M", "1", ""}, {"6M", "1", ""}, {"T", "7", "0"}, {"2M", "1", ""}},
         "7", "0", "PUNTOS: 0"},
        // The marker row's zero bookings sum the freed multiplier away.
        {"a band with 0 points loses its column", params("0", "1", "1", "0"),
         {{"EA1AAA", "20M", "d", "59"}, {"EA4BBB", "20M", "d", "59"}},
         {}, "0", "0", "PUNTOS: 0"},
        {"a call the lookup cannot place scores nothing", params("1", "3", "1", "0"),
         {{"XX9AA", "20M", "d", "59"}, {"DL1ABC", "40M", "d", "59"}},
         {{"40M", "3", "1"}}, "3", "1", "PUNTOS: 3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ScoreSheet sheet = rescore(ScoreSheet(), logOf(c.contacts), entityOf, c.params);
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const int col = int(i) + 1;
            EXPECT_EQ(sheet.cell(col, 0), c.columns[i].band) << "column " << col;
            EXPECT_EQ(sheet.cell(col, 1), c.columns[i].points) << "column " << col;
            EXPECT_EQ(sheet.cell(col, 2), c.columns[i].mults) << "column " << col;
        }
        for (int col = int(c.columns.size()) + 1; col <= 7; ++col)
            EXPECT_EQ(sheet.cell(col, 0), QString()) << "column " << col;
        EXPECT_EQ(sheet.cell(8, 1), c.totalPoints);
        EXPECT_EQ(sheet.cell(8, 2), c.totalMults);
        EXPECT_EQ(sheet.label(), c.label);
    }
}

TEST(Scoring, RescoringKeepsHeadingsAndStartsTheirCountsAtZero)
{
    ScoreSheet start;
    start.setCell(1, 0, "40M");
    start.setCell(1, 1, "99");
    start.setCell(2, 0, "20M");
    start.setCell(2, 1, "x");
    const ScoreSheet sheet = rescore(start, logOf({{"DL1ABC", "20M", "d", "59"}}), entityOf, params("1", "3", "0", "0"));
    EXPECT_EQ(sheet.cell(1, 0), QString()); // 0 points: freed
    EXPECT_EQ(sheet.cell(2, 0), "20M");
    EXPECT_EQ(sheet.cell(2, 1), "3");
    EXPECT_EQ(sheet.cell(8, 1), "3");
}

TEST(Scoring, ALogWithoutQsosKeepsNoBandAndScoresZero)
{
    ScoreSheet start; // what the sheet held before the last QSO was deleted
    start.setCell(1, 0, "20M");
    start.setCell(1, 1, "4");
    start.setCell(1, 2, "2");
    start.setCell(8, 1, "4");
    start.setCell(8, 2, "2");
    const ScoreSheet sheet = rescore(start, logOf({}), entityOf, params("1", "3", "1", "0"));
    EXPECT_EQ(sheet.cell(1, 0), QString());
    EXPECT_EQ(sheet.cell(1, 1), QString());
    EXPECT_EQ(sheet.cell(8, 1), "0");
    EXPECT_EQ(sheet.cell(8, 2), "0");
    EXPECT_EQ(sheet.label(), "PUNTOS: 0");
}

TEST(Scoring, DamematriTakesTheTextAfterTheReport)
{
    const std::pair<const char *, const char *> cases[] = {
        {"599 M", "M"}, {"59 LE", "LE"}, {"599", ""}, {"59", ""}, {"", ""}, {"5NN 12", " 12"}, {"+00 AB", "AB"}};
    for (const auto &[dato, expected] : cases)
        EXPECT_EQ(damematri(dato), expected) << dato;
}

TEST(Scoring, SumsCountTextThatIsNoNumberAsZero)
{
    ScoreSheet sheet;
    sheet.setCell(1, 1, "5");
    sheet.setCell(2, 1, "--");
    sheet.setCell(3, 1, "7");
    sheet.setCell(9, 1, "100");
    sheet.sumapuntos();
    EXPECT_EQ(sheet.cell(8, 1), "12");
}

TEST(Scoring, LargeValuesAreSummedInSixtyFourBitsAndOverflowCountsAsZero)
{
    // Two QSOs of 2 000 000 000 points each: beyond 32 bits.
    const ScoreSheet big = rescore(ScoreSheet{}, logOf({{"DL1ABC", "20M", "2024/01/01", "59"},
                                                        {"F1ABC", "20M", "2024/01/01", "59"}}),
                                   entityOf, params("0", "2000000000", "1", "0"));
    EXPECT_EQ(big.cell(8, 1), "4000000000");
    EXPECT_EQ(big.cell(8, 2), "2");
    EXPECT_EQ(big.label(), "PUNTOS: 8000000000");

    ScoreSheet sheet;
    sheet.setCell(1, 1, "9223372036854775807");
    sheet.setCell(2, 1, "1");
    sheet.setCell(3, 1, "99999999999999999999"); // beyond 64 bits: not a number
    sheet.sumapuntos();
    EXPECT_EQ(sheet.cell(8, 1), "0");
    sheet.setCell(8, 1, "3037000500");
    sheet.setCell(8, 2, "3037000500");
    EXPECT_EQ(sheet.label(), "PUNTOS: 0");
    sheet.setCell(8, 2, "3037000499");
    EXPECT_EQ(sheet.label(), "PUNTOS: 9223372033963249500");
}

// The full rescoring in one pass gives what scoring each row by its backward scan gives.
TEST(Scoring, RescoringEqualsRowByRowScoring)
{
    const QStringList calls{"EA1AAA", "EA1AAA", "EC1BB", "EA4CC", "EA6DD", "EA0ZZ", "DL1ABC", "DL2X", "W1AW", "W1ZZ",
                            "K1AB",   "VE3AA",  "VE3BB", "JA0X",  "JA1Y",  "AM3Q",  "G4AAA", "XX1"};
    const QStringList bands{"160M", "80M", "40M", "20M", "15M", "10M", "6M", "2M", "70CM"};
    const QStringList reports{"59 LE", "59 M", "599 LE", "599 B", "59", "599", "", "59 001"};
    QRandomGenerator rng(42);
    for (int round = 0; round < 40; ++round) {
        std::vector<Contact> contacts;
        std::vector<QByteArray> keep;
        const int n = 1 + int(rng.bounded(60));
        for (int i = 0; i < n; ++i) {
            keep.push_back(calls[rng.bounded(calls.size())].toLatin1());
            keep.push_back(bands[rng.bounded(round % 3 == 0 ? 9 : 3)].toLatin1());
            keep.push_back(QByteArray("2024/01/0") + char('1' + rng.bounded(2)));
            keep.push_back(reports[rng.bounded(reports.size())].toLatin1());
        }
        for (size_t i = 0; i < keep.size(); i += 4)
            contacts.push_back({keep[i].constData(), keep[i + 1].constData(), keep[i + 2].constData(),
                                keep[i + 3].constData()});
        const char *const values[] = {"0", "1", "2", "3"};
        const Params p = params(values[rng.bounded(4)], values[rng.bounded(4)], values[rng.bounded(4)],
                                values[rng.bounded(4)], int(rng.bounded(2)), int(rng.bounded(2)),
                                values[rng.bounded(4)]);
        const QList<Qso> rows = logOf(contacts);

        ScoreSheet byRow;
        for (int r = 1; r <= rows.size(); ++r) { // the marker row included
            const Qso &q = rows[r - 1];
            const std::optional<QString> e = entityOf(q.call);
            if (e)
                byRow.apply(q.band, blocksByScan(rows, r, q.call, q.band, q.date, damematri(q.report), *e, p));
        }
        const ScoreSheet once = rescore(ScoreSheet(), rows, entityOf, p);
        for (int c = 0; c < ScoreSheet::kCols; ++c)
            for (int k = 0; k < ScoreSheet::kRows; ++k)
                ASSERT_EQ(once.cell(c, k), byRow.cell(c, k)) << "round " << round << " cell " << c << "," << k;
    }
}

} // namespace

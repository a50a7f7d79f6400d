#include "core/grid/grid_file.h"

#include "platform/text_decode.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(KJZ_TEST_FIXTURES "/core/grid/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loads decoded data into a model the way the grid does.
void fill(GridModel &grid, const GridFileData &data)
{
    grid.SetColCount(data.cols);
    grid.SetRowCount(data.rows);
    for (int r = 0; r < data.rows; ++r)
        for (int c = 0; c < data.cols; ++c)
            grid.SetCells(c, r, data.cell(c, r).toString());
}

TEST(GridFile, SmallFileRoundTripsByteForByte)
{
    const QByteArray bytes = fixture("small.grd");
    ASSERT_FALSE(bytes.isEmpty());
    GridFileData data;
    ASSERT_TRUE(decodeGridFile(bytes, data));
    EXPECT_EQ(data.cols, 3);
    EXPECT_EQ(data.rows, 4);
    EXPECT_EQ(data.widths, (QList<int>{60, -1, 0}));
    EXPECT_EQ(data.cell(1, 2), QString::fromUtf8("F5€?"));
    EXPECT_EQ(data.cell(2, 1), QString::fromUtf8("José Ñandú"));
    EXPECT_EQ(data.cell(0, 3), QString(">>"));
    EXPECT_EQ(data.cell(1, 3), QString());
    GridModel grid;
    fill(grid, data);
    EXPECT_EQ(encodeGridFile(grid, data.widths), bytes);
    EXPECT_EQ(encodeGridFile(grid.TakeSnapshot(), data.widths), bytes);
}

TEST(GridFile, TwoQsoLogHas153LinesAndReadsBackTheSame)
{
    GridModel grid(30, 4);
    QList<int> widths;
    for (int c = 0; c < 30; ++c) {
        widths << (c == 13 ? -1 : 40 + c);
        grid.SetCells(c, 0, "H" + QString::number(c));
        grid.SetCells(c, 1, c % 3 ? "a" + QString::number(c) : QString());
        grid.SetCells(c, 2, "b" + QString::number(c));
    }
    grid.SetCells(0, 3, ">>");
    grid.SetCells(19, 1, QString::fromUtf8("Ωmega 日本")); // outside Windows-1252
    const QByteArray bytes = encodeGridFile(grid, widths);
    EXPECT_EQ(bytes.count("\r\n"), 153);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(bytes.startsWith("30\r\n4\r\n29\r\n40\r\n"));

    GridFileData data;
    ASSERT_TRUE(decodeGridFile(bytes, data));
    EXPECT_EQ(data.widths, widths);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 30; ++c) {
            const QString expected = (c == 19 && r == 1) ? QString("?mega ??") : grid.Cells(c, r);
            EXPECT_EQ(data.cell(c, r), expected) << c << "," << r;
        }
    }
}

TEST(GridFile, LineBreaksAndControlCharactersNeverShiftCells)
{
    GridModel grid(30, 3);
    grid.SetCells(27, 1, "uno\r\ndos\rtres\ncuatro");
    grid.SetCells(1, 1, "EA1\r\nABC");
    grid.SetCells(19, 1, "Jo\tse\x01");
    GridFileData data;
    ASSERT_TRUE(decodeGridFile(encodeGridFile(grid, {}), data));
    EXPECT_EQ(data.rows, 3);
    EXPECT_EQ(data.cell(27, 1), QString("uno\\ndos\\ntres\\ncuatro"));
    EXPECT_EQ(data.cell(1, 1), QString("EA1 ABC"));
    EXPECT_EQ(data.cell(19, 1), QString("Jose"));
    EXPECT_EQ(data.cell(28, 1), QString());
}

TEST(GridFile, DamagedFilesAreRefused)
{
    const auto file = [](QStringList lines) { return encodeCp1252(lines.join("\r\n") + "\r\n"); };
    const QStringList good{"2", "2", "1", "10", "20", "a", "b", "c", "d"};
    GridFileData data;
    ASSERT_TRUE(decodeGridFile(file(good), data));
    // Empty lines after the last cell hold nothing that a save would lose.
    ASSERT_TRUE(decodeGridFile(file(good) + "\r\n\r\n", data));
    EXPECT_EQ(data.cell(1, 1), QString("d"));

    struct Case { const char *what; QByteArray bytes; };
    QStringList oneRow = good;
    oneRow[1] = "1";
    QStringList oneCol = good;
    oneCol[0] = "1";
    oneCol[2] = "0";
    QStringList wrongLast = good;
    wrongLast[2] = "2";
    QStringList tooWide{"65", "2", "64"};
    QStringList huge = good;
    huge[1] = "2000000000";
    QStringList notNumber = good;
    notNumber[3] = "ancho";
    QStringList negativeRows = good;
    negativeRows[1] = "-5";
    const Case cases[] = {
        {"one row", file(oneRow)},
        {"one column", file(oneCol)},
        {"line 3 not columns - 1", file(wrongLast)},
        {"too many columns", file(tooWide)},
        {"huge row count", file(huge)},
        {"width not a number", file(notNumber)},
        {"negative rows", file(negativeRows)},
        {"last cell cut off", file(good).chopped(2)},
        {"cells missing", file(good.mid(0, 7))},
        {"empty file", QByteArray()},
        {"a line after the last cell", file(good + QStringList{"e"})},
        {"a blank line after empty ones", file(good + QStringList{"", "", " "})},
        {"a last line without its line break", file(good) + "e"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(decodeGridFile(c.bytes, data)) << c.what;
}

TEST(GridFile, ACrAloneIsPartOfAValueUnlessTheFileEndsItsLinesSo)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList cells; // column by column
    } cases[] = {
        {"CR LF lines", "2\r\n2\r\n1\r\n10\r\n20\r\nEA1\rA\r\nb\r\n\r\r\nd\r\r\n", {"EA1\rA", "b", "\r", "d\r"}},
        {"LF lines", "2\n2\n1\n10\n20\nEA1\rA\nb\nc\nd\n", {"EA1\rA", "b", "c", "d"}},
        {"CR lines", "2\r2\r1\r10\r20\ra\rb\r\nc\nd\r", {"a", "b", "c", "d"}},
    };
    for (const auto &c : cases) {
        GridFileData data;
        ASSERT_TRUE(decodeGridFile(c.bytes, data)) << c.what;
        ASSERT_EQ(data.rows, 2) << c.what;
        EXPECT_EQ(data.widths, (QList<int>{10, 20})) << c.what;
        const QStringList cells{data.cell(0, 0).toString(), data.cell(0, 1).toString(), data.cell(1, 0).toString(),
                                data.cell(1, 1).toString()};
        EXPECT_EQ(cells, c.cells) << c.what;
    }
}

TEST(GridFile, AByteOrderMarkChoosesTheEncodingOfTheCells)
{
    const QString text = QString::fromUtf8("2\r\n2\r\n1\r\n10\r\n20\r\nJosé Ñandú\r\nEA1\rA\r\n€ 5\r\n\r\n");
    QByteArray utf16le("\xFF\xFE"), utf16be("\xFE\xFF");
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", encodeCp1252(text)},
        {"UTF-8", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 LE", utf16le},
        {"UTF-16 BE", utf16be},
    };
    for (const auto &c : cases) {
        GridFileData data;
        ASSERT_TRUE(decodeGridFile(c.bytes, data)) << c.what;
        EXPECT_EQ(data.widths, (QList<int>{10, 20})) << c.what;
        const QStringList cells{data.cell(0, 0).toString(), data.cell(0, 1).toString(), data.cell(1, 0).toString(),
                                data.cell(1, 1).toString()};
        EXPECT_EQ(cells, (QStringList{QString::fromUtf8("José Ñandú"), "EA1\rA", QString::fromUtf8("€ 5"), ""}))
            << c.what;
    }
}

TEST(GridFile, SizeIsCheckedAgainstTheCountsBeforeReading)
{
    const QByteArray head = "30\r\n1000\r\n29\r\n" + QByteArray("64\r\n").repeated(30);
    struct Case
    {
        const char *what;
        qint64 size;
        QByteArray head;
        bool ok;
    };
    const Case cases[] = {
        {"room for every cell", head.size() + 30000, head, true},
        {"fewer bytes than cells", 29999, head, false},
        {"larger than 1 GiB", kMaxGridFileBytes + 1, head, false},
        {"exactly 1 GiB", kMaxGridFileBytes, head, true},
        {"no counts at its head", 2000, QByteArray(2000, '\0'), false},
        {"counts cut off", 100, "30\r\n10", false},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(checkGridFileSize(c.size, c.head, &error), c.ok) << c.what;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.what;
    }
}

} // namespace

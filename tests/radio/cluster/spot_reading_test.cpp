/*
 * Checks the cluster-node text readers with literal input: spot lines split into spotter,
 * frequency, call, comment and time by their words rather than fixed columns, band names looked up
 * from a frequency in kHz, and the spot filter list with its own ranges. It also covers node lines
 * rebuilt from a byte stream however the stream is chunked, and the node address setting with its
 * fallback.
 */
#include "radio/cluster/node_address.h"
#include "radio/cluster/node_lines.h"
#include "radio/cluster/spot_bands.h"
#include "radio/cluster/spot_line.h"
#include "support/cluster_node.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

// The expected comment keeps its padding up to the time column, so "FT8 -12 dB" comes back as
// thirty characters. A call filling thirteen columns leaves the comment starting with a space. A
// lowercase line keeps its case, and "0800Z" yields time "0800". Lines that stop after the call,
// after the frequency or after the spotter still count as spots, with the missing fields empty.
TEST(SpotLine, FieldsAreFoundByWordsWhateverTheWidths)
{
    const struct {
        QByteArray line;
        const char *spotter, *frequency, *call, *comment, *time;
    } cases[] = {
        {ClusterNode::spot("EA4URE", 7074.0, "XX1AB", "FT8 -12 dB", "1200"), "EA4URE", "7074.0", "XX1AB",
         "FT8 -12 dB                    ", "1200"},
        {ClusterNode::spot("EA4URE-#", 14025.5, "K1ABC", "CW 22 dB 25 WPM", "0915", "IN80"), "EA4URE-#",
         "14025.5", "K1ABC", "CW 22 dB 25 WPM               ", "0915"},
        // Six and seven digits before the point: the node right-aligns them.
        {ClusterNode::spot("G4ABC", 144300.0, "ON4XYZ", "JO01 tropo", "2031"), "G4ABC", "144300.0", "ON4XYZ",
         "JO01 tropo                    ", "2031"},
        {ClusterNode::spot("F5AB", 432100.0, "DL1AAA", "", "0001"), "F5AB", "432100.0", "DL1AAA",
         "                              ", "0001"},
        {ClusterNode::spot("PA3X", 1296200.0, "G3XYZ", "EME", "1159"), "PA3X", "1296200.0", "G3XYZ",
         "EME                           ", "1159"},
        // A 13-character call pushes the comment and time one column right.
        {ClusterNode::spot("EA1XX", 21074.0, "XX1ABCDEFGHIJ", "long call", "1300"), "EA1XX", "21074.0",
         "XX1ABCDEFGHIJ", " long call                    ", "1300"},
        // Too short for a time or a comment: still a spot.
        {"DX de EA3X:      7010.0  EA8AA", "EA3X", "7010.0", "EA8AA", "", ""},
        {"DX de EA3X:      7010.0", "EA3X", "7010.0", "", "", ""},
        {"dx de ea3x:  3510.0  ea8aa   cq   0800Z", "ea3x", "3510.0", "ea8aa", "", "0800"},
        {"DX de EA3X", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The line is trimmed first, so padding at the very end of a line never reaches the
        // comment; only the padding before the time does.
        const auto spot = parseSpotLine(QString::fromLatin1(c.line).trimmed());
        ASSERT_TRUE(spot.has_value());
        EXPECT_EQ(spot->spotter, c.spotter);
        EXPECT_EQ(spot->frequency, c.frequency);
        EXPECT_EQ(spot->call, c.call);
        EXPECT_EQ(spot->comment, c.comment);
        EXPECT_EQ(spot->time, c.time);
    }
    // WWV and WCY bulletins, talk lines and an empty line are all rejected, although both
    // bulletins also carry "de" and a colon.
    for (const char *other : {"WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
                              "WCY de DK0WCY-1 <17> : K=2 expK=2 A=8 R=104 SFI=152 SA=qui GMF=qui Au=no",
                              "To ALL de EA4XX: hello", ""})
        EXPECT_FALSE(parseSpotLine(other).has_value()) << other;
}

// Edges of the table: 2000 kHz is still 160M and 2001 has no band; 24890 to 24990 are all 12M;
// 14351 lies past 20M; 136 and 472 kHz give an empty name.
TEST(SpotBands, BandOfAFrequencyFollowsTheEntryPanelTable)
{
    const struct {
        double khz;
        const char *band;
    } cases[] = {{1810, "160M"},   {2000, "160M"},  {2001, ""},       {3500, "80M"},      {3900, "80M"},
                 {5351.5, "60M"},  {7000, "40M"},   {7300, "40M"},    {10100, "30M"},     {14025.5, "20M"},
                 {18100, "17M"},   {21450, "15M"},  {24890, "12M"},   {24950, "12M"},     {24990, "12M"},
                 {27205, "11M"},   {28000, "10M"},  {29700, "10M"},   {50313, "6M"},      {70200, "4M"},
                 {144300, "2M"},   {432100, "70CM"}, {1296200, "23CM"}, {2320000, "13CM"}, {472.0, ""},
                 {136, ""},        {14351, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(BandFromKHz(c.khz), QString(c.band)) << c.khz;
}

// The filter ranges differ from BandFromKHz. The 40M row passes 7200 but not 7250, although the
// band table calls 7300 40M. The 160M row passes 2700, where the table has no band from 2001 up.
// Row 0 passes any frequency, even 472 kHz, which has no band, and row -1 passes none.
TEST(SpotBands, FilterKeepsItsOwnRanges)
{
    const QStringList items = spotFilterItems();
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items.first(), "TODAS");
    EXPECT_EQ(items.last(), "70CM");
    const int m40 = int(items.indexOf("40M"));
    EXPECT_TRUE(spotPassesFilter(m40, 7100.0));
    EXPECT_TRUE(spotPassesFilter(m40, 7200.0));
    EXPECT_FALSE(spotPassesFilter(m40, 7250.0));
    EXPECT_FALSE(spotPassesFilter(m40, 14025.0));
    EXPECT_TRUE(spotPassesFilter(int(items.indexOf("160M")), 2700.0));
    EXPECT_TRUE(spotPassesFilter(0, 472.0));
    EXPECT_FALSE(spotPassesFilter(-1, 7100.0));
}

// Every cut from 0 to the full length is tried, including the cuts between a CR and its LF, and
// those must still end only one line. CRLF, a bare LF and a bare CR each end a line, and the
// leading CRLF gives an empty first line. The final "end" has no terminator, so it stays
// unfinished.
TEST(NodeLines, LinesAreTheSameHoweverTheStreamIsCut)
{
    const QByteArray stream = "\r\nHello\r\nlogin: EA1ABC\r\nline two\nline three\rline four\r\n\r\nend";
    const QStringList expected{"", "Hello", "login: EA1ABC", "line two", "line three", "line four", ""};
    for (int cut = 0; cut <= stream.size(); ++cut) {
        NodeLines reader;
        QStringList lines = reader.feed(stream.left(cut));
        lines += reader.feed(stream.mid(cut));
        EXPECT_EQ(lines, expected) << "cut at " << cut;
        EXPECT_EQ(reader.unfinished(), "end");
    }
}

// Feeding kLongestLine bytes a hundred times returns nothing while the buffer stays bounded. The
// rest of that overlong line, "tail", is discarded at its line end, and only "next" comes back.
// The byte 0xF1 is not valid UTF-8 and is read as Windows-1252.
TEST(NodeLines, AnEndlessLineIsDroppedAndTheNextOneRead)
{
    NodeLines reader;
    const QByteArray junk(NodeLines::kLongestLine, 'x');
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(reader.feed(junk).isEmpty());
    EXPECT_LE(reader.unfinished().size(), NodeLines::kLongestLine);
    EXPECT_EQ(reader.feed("tail\r\nnext\r\n"), QStringList({"next"}));
    // Windows-1252 text.
    EXPECT_EQ(reader.feed("Espa\xf1" "a\r\n"), QStringList({QString::fromUtf8("España")}));
}

// A bracketed IPv6 host loses its brackets. An empty setting, a missing or out-of-range port, or
// no colon at all each fall back to dxfun.com on port 8000.
TEST(NodeAddress, TheSettingNamesHostAndPortOrTheDefaultNodeIsUsed)
{
    const struct {
        const char *setting, *host;
        int port;
    } cases[] = {{"127.0.0.1:7300", "127.0.0.1", 7300}, {"node.example.org:8000", "node.example.org", 8000},
                 {"[::1]:23", "::1", 23},               {"", "dxfun.com", 8000},
                 {"host:", "dxfun.com", 8000},          {"host:99999", "dxfun.com", 8000},
                 {"justahost", "dxfun.com", 8000}};
    for (const auto &c : cases) {
        const NodeAddress a = clusterNodeFrom(c.setting);
        EXPECT_EQ(a.host, c.host) << c.setting;
        EXPECT_EQ(a.port, c.port) << c.setting;
    }
}

} // namespace

#include "exchange/fields/adif_field_reader.h"
#include "exchange/fields/adif_values.h"
#include "exchange/fields/command_fields.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(AdifFieldReader, ReadsLengthsAsTheyAreWritten)
{
    using E = AdifEncoding;
    struct Case
    {
        const char *label;
        QString text;
        const char *name; // the field looked for
        AdifEncoding encoding;
        AdifField::Status status;
        QString value;
        QString type;
    };
    const auto u8 = [](const char *s) { return QString::fromUtf8(s); };
    const Case cases[] = {
        {"plain", "<CALL:4>EA1A <BAND:3>20M", "CALL", E::Unknown, AdifField::Ok, "EA1A", ""},
        {"data type", "<QSO_DATE:8:D>20240305 ", "QSO_DATE", E::Unknown, AdifField::Ok, "20240305", "D"},
        {"data type on the call", "<CALL:5:S>EA1AB ", "CALL", E::Windows1252, AdifField::Ok, "EA1AB", "S"},
        {"empty value", "<RST_SENT:0> <X:1>Y", "RST_SENT", E::Unknown, AdifField::Ok, "", ""},
        {"leading zeros", "<CALL:004>EA1A", "CALL", E::Unknown, AdifField::Ok, "EA1A", ""},
        {"longer than the text", "<CALL:40>EA1A", "CALL", E::Unknown, AdifField::Ok, "EA1A", ""},
        {"declared length ends mid-word", "<NAME:3>JOSEPH <", "NAME", E::Unknown, AdifField::Ok, "JOS", ""},
        // A value holds "<", ">", ":" and whole tags as text; a tag inside one is no field.
        {"marks as text", "<COMMENT:10>PWR > 100W <X:1>Y", "COMMENT", E::Windows1252, AdifField::Ok, "PWR > 100W", ""},
        {"a heart and arrows", "<COMMENT:13>73 <3 TNX >>> <X:1>Y", "COMMENT", E::Windows1252, AdifField::Ok,
         "73 <3 TNX >>>", ""},
        {"a colon", "<NAME:25>JOEL LIBURD (TEL:869-660- <X:1>Y", "NAME", E::Windows1252, AdifField::Ok,
         "JOEL LIBURD (TEL:869-660-", ""},
        {"a tag inside a value", "<COMMENT:12><CALL:4>FAKE <CALL:4>EA1A", "CALL", E::Windows1252, AdifField::Ok,
         "EA1A", ""},
        {"only inside a value", "<COMMENT:12><CALL:4>FAKE <EOR>", "CALL", E::Windows1252, AdifField::Missing, "", ""},
        {"a record end inside a value", "<COMMENT:9>SEE <EOR> <X:1>Y", "COMMENT", E::Windows1252, AdifField::Ok,
         "SEE <EOR>", ""},
        // A length that ends the value inside a tag, or inside a value the value holds, is wrong.
        {"declared length reads into the next tag", "<CALL:10>EA1ABC <MODE:3>SSB", "CALL", E::Windows1252,
         AdifField::Bad, "", ""},
        {"declared length cuts the record's end", "<COMMENT:6>HI <EOR>", "COMMENT", E::Windows1252, AdifField::Bad,
         "", ""},
        {"declared length reads into the next value", "<NAME:12>JOSE <QTH:4>LEON <EOR>", "NAME", E::Windows1252,
         AdifField::Bad, "", ""},
        // Lengths that cannot be read.
        {"negative", "<CALL:-4>EA1A ", "CALL", E::Unknown, AdifField::Bad, "", ""},
        {"huge", "<CALL:99999999999>EA1A", "CALL", E::Unknown, AdifField::Bad, "", ""},
        {"huge, in a file", "<CALL:99999999999999>EA1", "CALL", E::Windows1252, AdifField::Bad, "", ""},
        {"no digits", "<CALL:>EA1A", "CALL", E::Unknown, AdifField::Bad, "", ""},
        {"letters after digits", "<CALL:4X>EA1A", "CALL", E::Unknown, AdifField::Bad, "", ""},
        {"a letter alone", "<CALL:x>EA1ABC", "CALL", E::Windows1252, AdifField::Bad, "", ""},
        {"type of two letters", "<CALL:4:SS>EA1A", "CALL", E::Unknown, AdifField::Bad, "", ""},
        {"no closing", "<CALL:4 EA1A", "CALL", E::Unknown, AdifField::Bad, "", ""},
        // Found by the first tag of the name, letter case ignored.
        {"lower-case name", "<call:6>ea1abc <MODE:3>SSB", "CALL", E::Windows1252, AdifField::Ok, "ea1abc", ""},
        {"first of two", "<MODE:3>SSB <CALL:2>K1 <CALL:2>K2", "CALL", E::Windows1252, AdifField::Ok, "K1", ""},
        {"absent", "<MODE:3>SSB", "CALL", E::Windows1252, AdifField::Missing, "", ""},
        {"a longer name is another field", "<QSL_SENT_VIA:1>B <QSL_SENT:1>Y", "QSL_SENT", E::Windows1252,
         AdifField::Ok, "Y", ""},
        {"only a longer name", "<QSL_SENT_VIA:1>B", "QSL_SENT", E::Windows1252, AdifField::Missing, "", ""},
        // Received text: counted as characters by one program and as UTF-8 bytes by another.
        {"characters", u8("<NAME:4>José <X:1>Y"), "NAME", E::Unknown, AdifField::Ok, u8("José"), ""},
        {"UTF-8 bytes", u8("<NAME:5>José <X:1>Y"), "NAME", E::Unknown, AdifField::Ok, u8("José"), ""},
        {"UTF-8 bytes, no blank", u8("<NAME:5>José<X:1>Y"), "NAME", E::Unknown, AdifField::Ok, u8("José"), ""},
        {"value ending in a blank", "<NAME:5>ABCD <X:1>Y", "NAME", E::Unknown, AdifField::Ok, "ABCD ", ""},
        {"UTF-8 bytes before a tag", u8("<NAME:7>Müller<EOR>"), "NAME", E::Unknown, AdifField::Ok, u8("Müller"), ""},
        {"UTF-8 read as single bytes, counted as characters", QString::fromLatin1("<NAME:4>Jos\xC3\xA9<EOR>"), "NAME",
         E::Unknown, AdifField::Ok, QString::fromLatin1("Jos\xC3\xA9"), ""},
        // A file: bytes of its own encoding, never of another.
        {"UTF-8 file, bytes", u8("<NAME:5>José <QTH:3>Leó"), "NAME", E::Utf8, AdifField::Ok, u8("José"), ""},
        {"UTF-8 file, characters", u8("<NAME:4>José <QTH:3>Leó"), "NAME", E::Utf8, AdifField::Ok, u8("José"), ""},
        {"UTF-8 file, bytes, no blank", u8("<NAME:5>José<QTH:3>Leó"), "NAME", E::Utf8, AdifField::Ok, u8("José"), ""},
        {"UTF-8 file, characters, no blank", u8("<NAME:4>José<QTH:3>Leó"), "NAME", E::Utf8, AdifField::Ok, u8("José"),
         ""},
        {"UTF-8 file, bytes ending mid-word", u8("<NAME:5>Josép <QTH:3>Leó"), "NAME", E::Utf8, AdifField::Ok,
         u8("Josép"), ""},
        {"UTF-16 file, characters", u8("<NAME:9>Ana Ñúñez <QTH:1>X"), "NAME", E::Utf16, AdifField::Ok,
         u8("Ana Ñúñez"), ""},
        {"UTF-16 file, bytes reaching past the next tag", u8("<NAME:18>Ana Ñúñez <QTH:1>X"), "NAME", E::Utf16,
         AdifField::Ok, u8("Ana Ñúñez"), ""},
        {"UTF-16 file, bytes, no blank", u8("<NAME:18>Ana Ñúñez<QTH:1>XY"), "NAME", E::Utf16, AdifField::Ok,
         u8("Ana Ñúñez"), ""},
        {"Windows-1252 file, no UTF-8 bytes", u8("<NAME:5>José <QTH:3>Leó"), "NAME", E::Windows1252, AdifField::Ok,
         u8("José "), ""},
    };
    for (const Case &c : cases) {
        const QLatin1StringView name(c.name);
        const AdifField f = findAdifField(c.text, name, c.encoding);
        EXPECT_EQ(f.status, c.status) << c.label;
        if (c.status == AdifField::Ok) {
            EXPECT_EQ(f.value, c.value) << c.label;
            EXPECT_EQ(f.type, c.type) << c.label;
            EXPECT_EQ(f.end, c.text.indexOf(u'>', f.begin) + 1 + c.value.size()) << c.label;
        } else if (c.status == AdifField::Bad) {
            EXPECT_FALSE(f.error.isEmpty()) << c.label;
        }
        // A record read field after field finds the same.
        const AdifRecord::Value v = AdifRecord(c.text, c.encoding).field(name);
        EXPECT_EQ(v.status, c.status) << c.label;
        EXPECT_EQ(v.value.toString(), c.value) << c.label;
    }
}

TEST(AdifFieldReader, FindsFieldsAndMarkers)
{
    const QString record = "<ADIF_VER:5>3.1.0 <EOH> <STATION_CALLSIGN:5>EA1ZZ <CALL:4>EA1A <EOR>";
    EXPECT_EQ(findAdifField(record, QLatin1StringView("CALL")).value, "EA1A");
    EXPECT_EQ(findAdifField(record, QLatin1StringView("GRIDSQUARE")).status, AdifField::Missing);

    QStringList names;
    for (AdifField f = nextAdifField(record, 0); f.ok(); f = nextAdifField(record, f.end))
        names << (f.marker ? "[" + f.name + "]" : f.name);
    EXPECT_EQ(names, QStringList({"ADIF_VER", "[EOH]", "STATION_CALLSIGN", "CALL", "[EOR]"}));
}

TEST(AdifFieldReader, UpperCasesAsciiLettersOnly)
{
    EXPECT_EQ(asciiUpper(QString::fromUtf8("straße josé <call:4>ea1a")),
              QString::fromUtf8("STRAßE JOSé <CALL:4>EA1A"));
}

TEST(AdifFieldReader, ReadsWhatTheWriterWrites)
{
    const char *const values[] = {
        "", "EA1A", "Pérez <EOR> 5:3>", "PWR > 100W", "73 <3 TNX >>>", "JOEL LIBURD (TEL:869-660-",
        "<CALL:4>FAKE", "<3",
        // Trailing blanks beside characters whose UTF-8 bytes outnumber them: the
        // byte count would also end at a blank.
        "ñ ", "Núñez  ", "€ ", " ñ ", "ÑÑÑ   ", "José\t",
    };
    for (const char *value : values) {
        const QString v = QString::fromUtf8(value);
        for (const QString &after : {adifField("CALL", "X"), QStringLiteral("<EOR>"), QString()}) {
            const QString text = adifField("COMMENT", v) + after;
            const AdifField f = readAdifFieldAt(text, 0);
            EXPECT_EQ(f.value, v) << value << " before " << after.toStdString();
            EXPECT_EQ(AdifRecord(text, AdifEncoding::Unknown).field(QLatin1StringView("COMMENT")).value, v) << value;
            if (!after.isEmpty())
                EXPECT_EQ(nextAdifField(text, f.end).begin, f.end + 1) << value; // only the separator between
        }
    }
    EXPECT_EQ(adifField("CALL", ""), "<CALL:0> ");
}

TEST(AdifFieldReader, ARecordOfManyTagsFindsTheFirstOfEachName)
{
    // Thousands of distinct names, as a hostile file has them; the asked ones among them.
    QString record;
    for (int n = 0; n < 5000; ++n) {
        record += adifField("X" + QString::number(n), "v");
        if (n == 2500)
            record += adifField("call", "EA1A") + adifField("MODE", "CW");
    }
    record += adifField("CALL", "EA9Z") + adifField("Mode", "SSB") + "<EOR>";
    const AdifRecord fields(record, AdifEncoding::Unknown);
    const struct
    {
        const char *name;
        AdifField::Status status;
        const char *value;
    } cases[] = {
        {"CALL", AdifField::Ok, "EA1A"}, {"MODE", AdifField::Ok, "CW"}, {"X4999", AdifField::Ok, "v"},
        {"X0", AdifField::Ok, "v"},      {"BAND", AdifField::Missing, ""}, {"X", AdifField::Missing, ""},
    };
    for (const auto &c : cases) {
        const AdifRecord::Value v = fields.field(QLatin1StringView(c.name));
        EXPECT_EQ(v.status, c.status) << c.name;
        EXPECT_EQ(v.value.toString(), QString::fromLatin1(c.value)) << c.name;
    }
}

TEST(AdifValues, DatesAndTimesMustBeReal)
{
    EXPECT_EQ(readAdifDate("20240229"), QDate(2024, 2, 29));
    for (const char *bad : {"20230229", "2024030", "202403051", "2024-3-5", "", "20241305"})
        EXPECT_FALSE(readAdifDate(bad)) << bad;
    EXPECT_EQ(readAdifTime("0930"), QTime(9, 30));
    EXPECT_EQ(readAdifTime("235959"), QTime(23, 59, 59));
    for (const char *bad : {"930", "2400", "12345", "0960", "1230606", "12:3"})
        EXPECT_FALSE(readAdifTime(bad)) << bad;
}

} // namespace

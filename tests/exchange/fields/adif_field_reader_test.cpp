#include "exchange/fields/adif_field_reader.h"
#include "exchange/fields/adif_values.h"
#include "exchange/fields/command_fields.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(AdifFieldReader, ReadsLengthsAsTheyAreWritten)
{
    struct Case
    {
        const char *name;
        QString text;
        AdifField::Status status;
        QString value;
        QString type;
    };
    const Case cases[] = {
        {"plain", "<CALL:4>EA1A <BAND:3>20M", AdifField::Ok, "EA1A", ""},
        {"data type", "<QSO_DATE:8:D>20240305 ", AdifField::Ok, "20240305", "D"},
        {"empty value", "<RST_SENT:0> <X:1>Y", AdifField::Ok, "", ""},
        {"leading zeros", "<CALL:004>EA1A", AdifField::Ok, "EA1A", ""},
        {"longer than the text", "<CALL:40>EA1A", AdifField::Ok, "EA1A", ""},
        {"negative", "<CALL:-4>EA1A ", AdifField::Bad, "", ""},
        {"huge", "<CALL:99999999999>EA1A", AdifField::Bad, "", ""},
        {"no digits", "<CALL:>EA1A", AdifField::Bad, "", ""},
        {"letters", "<CALL:4X>EA1A", AdifField::Bad, "", ""},
        {"type of two letters", "<CALL:4:SS>EA1A", AdifField::Bad, "", ""},
        {"no closing", "<CALL:4 EA1A", AdifField::Bad, "", ""},
        {"declared length ends mid-word", "<NAME:3>JOSEPH <", AdifField::Ok, "JOS", ""},
        // Counted as characters by one program and as UTF-8 bytes by another.
        {"characters", QString::fromUtf8("<NAME:4>José <X:1>Y"), AdifField::Ok, QString::fromUtf8("José"), ""},
        {"UTF-8 bytes", QString::fromUtf8("<NAME:5>José <X:1>Y"), AdifField::Ok, QString::fromUtf8("José"), ""},
        {"UTF-8 bytes, no blank", QString::fromUtf8("<NAME:5>José<X:1>Y"), AdifField::Ok, QString::fromUtf8("José"),
         ""},
        {"value ending in a blank", "<NAME:5>ABCD <X:1>Y", AdifField::Ok, "ABCD ", ""},
        {"UTF-8 bytes before a tag", QString::fromUtf8("<NAME:7>Müller<EOR>"), AdifField::Ok,
         QString::fromUtf8("Müller"), ""},
        {"UTF-8 read as single bytes, counted as characters",
         QString::fromLatin1("<NAME:4>Jos\xC3\xA9<EOR>"), AdifField::Ok, QString::fromLatin1("Jos\xC3\xA9"), ""},
    };
    for (const Case &c : cases) {
        const AdifField f = readAdifFieldAt(c.text, 0);
        EXPECT_EQ(f.status, c.status) << c.name;
        if (c.status == AdifField::Ok) {
            EXPECT_EQ(f.value, c.value) << c.name;
            EXPECT_EQ(f.type, c.type) << c.name;
            EXPECT_EQ(f.end, c.text.indexOf(u'>') + 1 + c.value.size()) << c.name;
        } else {
            EXPECT_FALSE(f.error.isEmpty()) << c.name;
        }
    }
}

TEST(AdifFieldReader, FindsFieldsAndMarkers)
{
    const QString record = "<ADIF_VER:5>3.1.0 <EOH> <STATION_CALLSIGN:5>EA1ZZ <CALL:4>EA1A <EOR>";
    EXPECT_EQ(findAdifField(record, "CALL").value, "EA1A");
    EXPECT_EQ(findAdifField(record, "GRIDSQUARE").status, AdifField::Missing);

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
    for (const QString &v : {QString(), QString("EA1A"), QString::fromUtf8("Pérez <EOR> 5:3>")}) {
        const QString text = adifField("COMMENT", v) + adifField("CALL", "X");
        const AdifField f = readAdifFieldAt(text, 0);
        EXPECT_EQ(f.value, v);
        EXPECT_EQ(nextAdifField(text, f.end).value, "X");
    }
    EXPECT_EQ(adifField("CALL", ""), "<CALL:0> ");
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

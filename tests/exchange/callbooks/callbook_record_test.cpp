#include "exchange/callbooks/callbook_record.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QByteArray hamQth(const QByteArray &search)
{
    return "<?xml version=\"1.0\"?><HamQTH version=\"2.8\" xmlns=\"https://www.hamqth.com\"><search>" + search
           + "</search></HamQTH>";
}

QByteArray qrz(const QByteArray &callsign)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><QRZDatabase xmlns=\"http://xmldata.qrz.com\"><Callsign>"
           + callsign + "</Callsign><Session><Key>k</Key></Session></QRZDatabase>";
}

QStringList values(Callbook service, const QByteArray &reply)
{
    const CallbookValues v = callbookValues(service, reply);
    return QStringList(v.begin(), v.end());
}

TEST(CallbookRecord, RepliesGiveTheirColumns)
{
    const struct
    {
        const char *name;
        Callbook service;
        QByteArray reply;
        QStringList expected; // columns 19 to 26
    } cases[] = {
        {"full HamQTH", Callbook::HamQth,
         hamQth("<callsign>ea8zz</callsign><nick>Juan</nick><adr_street1>Calle Mayor 1</adr_street1>"
                "<adr_city>Telde</adr_city><adr_zip>35200</adr_zip><adr_country>Spain</adr_country>"
                "<grid>il27hx</grid><email>juan@example.org</email><lotw>Y</lotw><qsl>Y</qsl>"
                "<qsldirect>N</qsldirect><eqsl>Y</eqsl>"),
         {"JUAN", "CALLE MAYOR 1", "TELDE", "35200", "SPAIN", "IL27HX", "JUAN@EXAMPLE.ORG", "LoTW+Bureau+eQSL"}},
        {"full QRZ.com", Callbook::Qrz,
         qrz("<call>ON4ZZ</call><fname>Pieter</fname><name>Jansen</name><addr1>Kerkstraat 5</addr1>"
             "<addr2>Gent</addr2><zip>9000</zip><country>Belgium</country><grid>JO11</grid>"),
         {"PIETER", "KERKSTRAAT 5", "GENT", "", "BELGIUM", "", "", ""}},
        {"missing elements and a route of LoTW and eQSL", Callbook::HamQth,
         hamQth("<nick>Ana</nick><lotw>Y</lotw><eqsl>Y</eqsl><qsl>?</qsl>"),
         {"ANA", "", "", "", "", "", "", "LoTW+eQSL"}},
        {"a direct card only", Callbook::HamQth, hamQth("<qsldirect>Y</qsldirect>"),
         {"", "", "", "", "", "", "", "Directa"}},
        {"entities and line breaks", Callbook::HamQth,
         hamQth("<nick>Tom &amp; Ann</nick><adr_street1>Line 1\r\nLine 2\nEnd</adr_street1>"),
         {"TOM & ANN", "LINE 1 LINE 2 END", "", "", "", "", "", ""}},
        {"a closing tag first", Callbook::HamQth, hamQth("</nick>Juan<nick>"), {"", "", "", "", "", "", "", ""}},
        {"an HTML page", Callbook::Qrz, "<html><body>Service down</body></html>",
         {"", "", "", "", "", "", "", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(values(c.service, c.reply), c.expected) << c.name;
}

TEST(CallbookRecord, SessionErrorsAreKnownByTheirExactText)
{
    const QByteArray qrzExpired = "<QRZDatabase xmlns=\"http://xmldata.qrz.com\"><Session><Error>Invalid session key"
                                  "</Error></Session></QRZDatabase>";
    const QByteArray hamExpired = "<HamQTH xmlns=\"https://www.hamqth.com\"><session><error>Session does not exist or "
                                  "expired</error></session></HamQTH>";
    const QByteArray notFound = "<HamQTH xmlns=\"https://www.hamqth.com\"><session><error>Callsign not found"
                                "</error></session></HamQTH>";
    EXPECT_TRUE(isSessionError(Callbook::Qrz, callbookError(qrzExpired)));
    EXPECT_TRUE(isSessionError(Callbook::HamQth, callbookError(hamExpired)));
    EXPECT_FALSE(isSessionError(Callbook::HamQth, callbookError(notFound)));
    EXPECT_FALSE(isSessionError(Callbook::Qrz, callbookError(hamExpired)));
    EXPECT_FALSE(hasCallRecord(Callbook::HamQth, notFound));
    EXPECT_TRUE(hasCallRecord(Callbook::HamQth, hamQth("<nick>A</nick>")));
    EXPECT_TRUE(hasCallRecord(Callbook::Qrz, qrz("<fname>A</fname>")));
}

TEST(CallbookRecord, EachLookupFillsByItsOwnRule)
{
    const QStringList held{"TYPED", "", "OLD CITY", "", "", "JN00", "", "BUREAU"};
    CallbookValues ham{"JUAN", "STREET", "TELDE", "35200", "SPAIN", "IL27HX", "", "LOTW"};
    CallbookValues qrzValues{"PIETER", "STRAAT", "GENT", "", "BELGIUM", "", "", ""};
    EXPECT_EQ(filledCells(held, ham, automaticRule(Callbook::HamQth)),
              (QStringList{"TYPED", "STREET", "OLD CITY", "35200", "SPAIN", "JN00", "", "LOTW"}));
    EXPECT_EQ(filledCells(held, qrzValues, automaticRule(Callbook::Qrz)),
              (QStringList{"TYPED", "STRAAT", "OLD CITY", "", "BELGIUM", "JN00", "", "BUREAU"}));
    EXPECT_EQ(filledCells(held, ham, singleServiceRule(Callbook::HamQth)),
              (QStringList{"JUAN", "STREET", "TELDE", "35200", "SPAIN", "IL27HX", "", "LOTW"}));
    // QRZ.com alone renews the row but keeps its locator.
    EXPECT_EQ(filledCells(held, qrzValues, singleServiceRule(Callbook::Qrz)),
              (QStringList{"PIETER", "STRAAT", "GENT", "", "BELGIUM", "JN00", "", ""}));
    EXPECT_EQ(filledCells(held, qrzValues, bulkRule(Callbook::Qrz)),
              (QStringList{"PIETER", "STRAAT", "GENT", "", "BELGIUM", "JN00", "", "BUREAU"}));
    EXPECT_EQ(filledCells(held, ham, bulkRule(Callbook::HamQth)),
              (QStringList{"TYPED", "STREET", "OLD CITY", "35200", "SPAIN", "IL27HX", "", "LOTW"}));
}

} // namespace

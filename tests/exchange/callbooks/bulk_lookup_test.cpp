#include "app/main_window.h"
#include "exchange/callbooks/bulk_lookup_window.h"
#include "exchange/callbooks/callbook_sessions.h"
#include "platform/paths.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_store.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "support/exchange_fixture.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QProgressBar>
#include <QTest>
#include <atomic>

namespace {

const QString kQuestion = QString::fromUtf8("Dependiendo de la cantidad de QSOs este proceso puede tardar y una vez haya "
                                            "comenzado no se podrá detener hasta que finalice. ¿Deseas continuar?...");

// An open log book and both callbooks on one stand-in. QRZ.com knows the
// calls ending in 0 or 2, HamQTH those ending in 0 or 1; a lookup with a key
// other than the one the bulk's own login gave is a session error.
class BulkLookupTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        setSecretStore(std::make_unique<MemorySecretStore>());
        ExchangeTest::SetUp();
        Callbooks->Timer5.stop();
        Callbooks->Timer5.setInterval(600000);
        const QString ini = programPath("config.ini");
        Form1->grabakey(ini, "UrlHamQTH", service.baseUrl());
        Form1->grabakey(ini, "UrlQRZ", service.baseUrl());
        Callbooks->sesionhamqth = "stale-session";
        Callbooks->claveqrz = "stale-key";
        service.setResponder([this](const HttpsStandIn::Request &r) { return answer(r); });
    }
    void TearDown() override
    {
        ExchangeTest::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    HttpsStandIn::Reply answer(const HttpsStandIn::Request &r)
    {
        const bool isQrz = r.path == "/xml/current/";
        const QByteArray call = r.queryValue("callsign").toUtf8();
        if (call.isEmpty())
            return {200, isQrz ? "<QRZDatabase><Session><Key>bulk-key</Key></Session></QRZDatabase>"
                               : "<HamQTH><session><session_id>bulk-session</session_id></session></HamQTH>"};
        HttpsStandIn::Reply reply;
        reply.delayMs = call == slowCall ? 400 : 0;
        if (r.queryValue(isQrz ? "s" : "id") != (isQrz ? "bulk-key" : "bulk-session"))
            reply.body = isQrz ? "<QRZDatabase><Session><Error>Invalid session key</Error></Session></QRZDatabase>"
                               : "<HamQTH><session><error>Session does not exist or expired</error></session></HamQTH>";
        else if (isQrz && (call.endsWith('0') || call.endsWith('2')))
            reply.body = "<QRZDatabase><Callsign><call>" + call + "</call><fname>Q" + call + "</fname><addr1>Street "
                         + call + "</addr1><addr2>City Q</addr2><country>Qland</country></Callsign></QRZDatabase>";
        else if (!isQrz && (call.endsWith('0') || call.endsWith('1')))
            reply.body = "<HamQTH><search><nick>H" + call + "</nick><adr_street1>HStreet</adr_street1><adr_city>HCity"
                         "</adr_city><adr_zip>Z1</adr_zip><adr_country>Hland</adr_country><grid>il27hx</grid><email>"
                         "h@x.org</email><lotw>Y</lotw><qsl>Y</qsl></search></HamQTH>";
        else
            reply.body = isQrz ? "<QRZDatabase><Session><Error>Not found: " + call + "</Error></Session></QRZDatabase>"
                               : "<HamQTH><session><error>Callsign not found</error></session></HamQTH>";
        return reply;
    }
    // QSOs 1..n with calls EA<n>XX<last digit>, then the empty last row.
    void fillLog(int n, const std::function<void(int row, int kind)> &cells = {})
    {
        TStringGrid *g = Form1->StringGrid1;
        g->SetRowCount(n + 2);
        for (int r = 1; r <= n; ++r) {
            g->SetCells(0, r, QString::number(r));
            g->SetCells(1, r, QString("EA%1XX%2").arg(r).arg(r % 4));
            g->SetCells(13, r, QString::number(1700000000 + r));
            if (cells)
                cells(r, r % 4);
        }
        g->SetCells(0, n + 1, ">>");
    }
    void connectBoth()
    {
        Form1->StatusBar1->SetPanel(1, "Conectado a HamQTH");
        Form1->StatusBar1->SetPanel(2, "Conectado a QRZ");
    }
    QStringList callbookCells(int row) const
    {
        QStringList cells;
        for (int c = 19; c <= 26; ++c)
            cells << Form1->StringGrid1->Cells(c, row);
        return cells;
    }
    // Chooses the item, answers its question and waits for the window to close.
    void runBulk()
    {
        dialogs->answerYes();
        Form1->DescargaMasivadeDB1->trigger();
        ASSERT_TRUE(Form47->isVisible());
        EXPECT_TRUE(Form47->isModal());
        ASSERT_TRUE(espera([] { return !Form47->isVisible(); }, 30000));
    }
    int lookups() const
    {
        int n = 0;
        for (const auto &r : service.requests())
            n += !r.queryValue("callsign").isEmpty();
        return n;
    }

    HttpsStandIn service;
    QByteArray slowCall;
};

TEST_F(BulkLookupTest, FillsEveryQsoByTheBulkRulesWithFreshSessionsAndNoRetry)
{
    fillLog(20, [](int r, int kind) {
        TStringGrid *g = Form1->StringGrid1;
        if (kind == 1 || kind == 2)
            g->SetCells(19, r, "TYPED");
        if (kind == 1) {
            g->SetCells(24, r, "JN00AA");
            g->SetCells(26, r, "DIRECTA");
        }
        if (kind == 3)
            g->SetCells(23, r, "KEEP");
    });
    connectBoth();
    runBulk();
    ASSERT_FALSE(dialogs->requests().empty());
    EXPECT_EQ(dialogs->requests().front().text, kQuestion);
    for (int r = 1; r <= 20; ++r) {
        const QString call = Form1->StringGrid1->Cells(1, r);
        const QList<QStringList> expected = {
            {"Q" + call, "STREET " + call, "CITY Q", "Z1", "QLAND", "IL27HX", "H@X.ORG", "LOTW+BUREAU"},
            {"TYPED", "HSTREET", "HCITY", "Z1", "HLAND", "IL27HX", "H@X.ORG", "LOTW+BUREAU"},
            {"Q" + call, "STREET " + call, "CITY Q", "", "QLAND", "", "", ""},
            {"", "", "", "", "KEEP", "", "", ""}};
        EXPECT_EQ(callbookCells(r), expected[r % 4]) << "row " << r;
    }
    EXPECT_EQ(Form47->ProgressBar1->maximum(), 20);
    EXPECT_EQ(Form47->ProgressBar1->value(), 20);
    // One login each, whatever the options, and one request per QSO and service.
    EXPECT_EQ(service.requests().size() - lookups(), 2);
    EXPECT_EQ(lookups(), 40);
    EXPECT_EQ(Callbooks->claveqrz, "bulk-key");
    EXPECT_EQ(Callbooks->sesionhamqth, "bulk-session");
}

TEST_F(BulkLookupTest, WithBothServicesDisconnectedTheBarMovesAndTheWindowCloses)
{
    fillLog(3);
    dialogs->answerNo();
    Form1->DescargaMasivadeDB1->trigger();
    EXPECT_FALSE(Form47->isVisible());
    EXPECT_TRUE(service.requests().isEmpty());

    runBulk();
    EXPECT_EQ(Form47->ProgressBar1->value(), 3);
    EXPECT_EQ(lookups(), 0);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(callbookCells(r), QStringList(8));
}

TEST_F(BulkLookupTest, AQsoDeletedMeanwhileGetsNothingAndTheOthersTheirOwn)
{
    fillLog(4);
    slowCall = "EA1XX1";
    connectBoth();
    dialogs->answerYes();
    Form1->DescargaMasivadeDB1->trigger();
    ASSERT_TRUE(espera([this] { return lookups() >= 1; }));
    Form1->StringGrid1->Model()->DeleteRow(1);
    ASSERT_TRUE(espera([] { return !Form47->isVisible(); }, 30000));
    ASSERT_EQ(Form1->StringGrid1->RowCount(), 5);
    EXPECT_EQ(callbookCells(1), (QStringList{"QEA2XX2", "STREET EA2XX2", "CITY Q", "", "QLAND", "", "", ""}));
    EXPECT_EQ(callbookCells(2), QStringList(8));
    EXPECT_EQ(callbookCells(3).value(0), "QEA4XX0");
}

} // namespace

/*
 * Checks RowLookups, which looks up a log row's call on HamQTH and QRZ.com and writes into columns
 * 19–26 of that row, and lookUpContactBoxes, which fills eight line edits. The fixture builds a
 * 40-column grid with two QSOs, ticks both options, shows both panels as connected and presets
 * sessions ending in "-1". answer() can delay each service, fail with HTTP 500, or reject any key
 * not ending in "-2" to act as an expired session. Tests wait for RowLookups::finished, or for the
 * request count and Worker::running() to settle, before reading cells.
 */
#include "exchange/callbooks/callbook_sessions.h"
#include "exchange/callbooks/contact_boxes_lookup.h"
#include "exchange/callbooks/row_lookups.h"
#include "platform/grid_model.h"
#include "platform/net/network_routines.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "platform/worker.h"
#include "support/app_fixture.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"
#include "support/settle.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {

// The log rows, the options, the panels and the sessions of a running program,
// with both services on one stand-in that knows EA8ZZ and ON4ZZ.
class RowLookupsTest : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        setSecretStore(std::make_unique<MemorySecretStore>());
        writeConfig({"UrlHamQTH=" + service.baseUrl(), "UrlQRZ=" + service.baseUrl()});
        for (QAction *a : {&hamQth, &qrz, &myEqsl})
            a->setCheckable(true);
        hamQth.setChecked(true);
        qrz.setChecked(true);
        // These panel texts mark both services as connected. The last test sets the "Desconectado"
        // texts and expects no requests at all.
        panels.SetPanel(1, "Conectado a HamQTH");
        panels.SetPanel(2, "Conectado a QRZ");
        sessions = std::make_unique<CallbookSessions>(
            CallbookControls{&hamQth, &qrz, &myEqsl, &panels, nullptr, [](const QString &, const QString &) {},
                             [] { return false; }},
            nullptr);
        sessions->sesionhamqth = "hamqth-session-1";
        sessions->claveqrz = "qrz-key-1";
        // The last target collects every locator handed out, so tests can count the locators
        // delivered.
        lookups = std::make_unique<RowLookups>(
            LookupTargets{&grid, &hamQth, &qrz, [this](const QString &l) { locators << l; }}, sessions.get(),
            nullptr);
        service.setResponder([this](const HttpsStandIn::Request &r) { return answer(r); });
        // Column 0 is the serial, column 1 the call and column 13 a Unix time. rowIdentity() is
        // taken from such a row.
        addQso("1", "EA8ZZ", "1700000000");
        addQso("2", "ON4ZZ", "1700000100");
    }
    void TearDown() override
    {
        lookups.reset();
        sessions.reset();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
        HomeFixture::TearDown();
    }
    // Before the log's empty last row.
    void addQso(const QString &serial, const QString &call, const QString &unixTime)
    {
        // GridModel{40, 2} starts with rows 0 and 1. The first QSO goes in at row 1, pushing the
        // empty row to 2, and the second goes in at row 2, so RowCount becomes 4.
        const int r = grid.RowCount() - 1;
        grid.InsertRow(r);
        grid.SetCells(0, r, serial);
        grid.SetCells(1, r, call);
        grid.SetCells(13, r, unixTime);
    }
    HttpsStandIn::Reply answer(const HttpsStandIn::Request &r)
    {
        HttpsStandIn::Reply reply;
        const bool isQrz = r.path == "/xml/current/";
        const QString call = r.queryValue("callsign");
        if (call.isEmpty()) { // a login
            // Only logins are counted, and every login hands out a "-2" session or key.
            ++logins;
            reply.body = isQrz ? "<QRZDatabase><Session><Key>qrz-key-2</Key></Session></QRZDatabase>"
                               : "<HamQTH><session><session_id>hamqth-session-2</session_id></session></HamQTH>";
            return reply;
        }
        // The delay applies only to lookups, so logins stay quick even in the time-out test.
        reply.delayMs = isQrz ? qrzDelayMs.load() : hamQthDelayMs.load();
        if (down)
            return {500, "<html><body>Internal error</body></html>", "text/html", reply.delayMs};
        const QString key = r.queryValue(isQrz ? "s" : "id");
        // Keys from logins end in "-2", so only the preset "-1" keys get each service's own expiry
        // error.
        if (expireFirst && !key.endsWith("-2"))
            reply.body = isQrz ? "<QRZDatabase><Session><Error>Invalid session key</Error></Session></QRZDatabase>"
                               : "<HamQTH><session><error>Session does not exist or expired</error></session></HamQTH>";
        else if (isQrz)
            reply.body = "<QRZDatabase xmlns=\"http://xmldata.qrz.com\"><Session><Key>" + key.toUtf8()
                         + "</Key></Session><Callsign><call>" + call.toUtf8()
                         + "</call><fname>Q" + call.toUtf8() + "</fname><addr2>City of " + call.toUtf8()
                         + "</addr2></Callsign></QRZDatabase>";
        else
            reply.body = "<HamQTH xmlns=\"https://www.hamqth.com\"><search><callsign>" + call.toUtf8()
                         + "</callsign><nick>H" + call.toUtf8() + "</nick><adr_zip>Z" + call.toUtf8()
                         + "</adr_zip><grid>IL27hx</grid><lotw>Y</lotw><eqsl>Y</eqsl></search></HamQTH>";
        return reply;
    }
    // The eight callbook columns, 19 through 26. The expectations show name in 19, city in 21, zip
    // in 22, locator in 24 and the confirmation methods in 26.
    QStringList callbookCells(int row) const
    {
        QStringList cells;
        for (int c = 19; c <= 26; ++c)
            cells << grid.Cells(c, row);
        return cells;
    }
    int lookupsOf(const QString &path) const
    {
        int n = 0;
        for (const auto &r : service.requests())
            n += r.path == path && !r.queryValue("callsign").isEmpty();
        return n;
    }
    // The lookups asked so far were answered and their answers handed over.
    void answered(int lookups)
    {
        // Both conditions are needed: a request can be counted before its worker has finished.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return lookupsOf("/xml.php") + lookupsOf("/xml/current/") == lookups && Worker::running() == 0; },
            15000));
        // Delivers replies queued for this thread, so their effects are visible before the test
        // reads the boxes.
        QCoreApplication::sendPostedEvents();
    }
    void waitFor(QSignalSpy &done, int count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() >= count; }, 15000));
    }

    HttpsStandIn service;
    GridModel grid{40, 2};
    QAction hamQth, qrz, myEqsl;
    TStatusBar panels{{130, 160, 140, 175, 110, 235, 130, 50}};
    std::unique_ptr<CallbookSessions> sessions;
    std::unique_ptr<RowLookups> lookups;
    QStringList locators;
    std::atomic<int> logins{0};
    std::atomic<int> qrzDelayMs{0};
    std::atomic<int> hamQthDelayMs{0};
    std::atomic<bool> down{false};
    std::atomic<bool> expireFirst{false};
};

// QRZ.com replies 300 ms after HamQTH, yet its name wins in column 19, and HamQTH only fills cells
// QRZ.com left empty. Row 2's typed city stays in place, while row 1's empty city takes QRZ.com's.
// Each row's data comes from its own call.
TEST_F(RowLookupsTest, QsosAddedBackToBackEachGetTheirOwnDataQrzFirst)
{
    grid.SetCells(21, 2, "TYPED CITY");
    qrzDelayMs = 300; // QRZ.com answers last but is written first
    QSignalSpy done(lookups.get(), &RowLookups::finished);
    lookups->automatic(rowIdentity(grid, 1), 1);
    lookups->automatic(rowIdentity(grid, 2), 2);
    waitFor(done, 2);
    EXPECT_EQ(callbookCells(1), (QStringList{"QEA8ZZ", "", "CITY OF EA8ZZ", "ZEA8ZZ", "", "IL27HX", "", "LOTW+EQSL"}));
    EXPECT_EQ(callbookCells(2), (QStringList{"QON4ZZ", "", "TYPED CITY", "ZON4ZZ", "", "IL27HX", "", "LOTW+EQSL"}));
    EXPECT_EQ(locators, (QStringList{"IL27HX", "IL27HX"}));
}

TEST_F(RowLookupsTest, DeletedQsoGetsNothingAndOneMovedUpStillGetsItsData)
{
    hamQthDelayMs = 300;
    qrzDelayMs = 300;
    QSignalSpy done(lookups.get(), &RowLookups::finished);
    lookups->automatic(rowIdentity(grid, 1), 1);
    lookups->automatic(rowIdentity(grid, 2), 2);
    // Deleting row 1 while both lookups are delayed shifts ON4ZZ up to row 1. Its reply must still
    // find it there, and EA8ZZ's reply must be dropped.
    grid.DeleteRow(1);
    waitFor(done, 2);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(1, 1), "ON4ZZ");
    EXPECT_EQ(callbookCells(1).value(0), "QON4ZZ");
    EXPECT_EQ(callbookCells(1).value(3), "ZON4ZZ");
}

// The first HamQTH lookup with "hamqth-session-1" is rejected, which triggers one login and one
// repeat with "hamqth-session-2". The shared session is updated, unlike in the digital lookup,
// which keeps its sessions to itself.
TEST_F(RowLookupsTest, ExpiredSessionMakesOneLoginAndOneRepeatedRequest)
{
    expireFirst = true;
    qrz.setChecked(false);
    QSignalSpy done(lookups.get(), &RowLookups::finished);
    lookups->automatic(rowIdentity(grid, 1), 1);
    waitFor(done, 1);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(lookupsOf("/xml.php"), 2);
    EXPECT_EQ(sessions->sesionhamqth, "hamqth-session-2");
    EXPECT_EQ(callbookCells(1).value(0), "HEA8ZZ");

    // QRZ.com by its own error text, from the grid's menu.
    qrz.setChecked(true);
    // QRZ.com's expiry is recognised from its "Invalid session key" text, giving a second login
    // and a second QRZ.com lookup.
    lookups->qrzOnly(2);
    waitFor(done, 2);
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(lookupsOf("/xml/current/"), 2);
    EXPECT_EQ(callbookCells(2).value(0), "QON4ZZ");
}

TEST_F(RowLookupsTest, SingleServiceLookupsRenewTheRowOnlyFromAReply)
{
    grid.SetCells(19, 1, "OLD NAME");
    grid.SetCells(24, 1, "JN00AA");
    grid.SetCells(26, 1, "BUREAU");
    QSignalSpy done(lookups.get(), &RowLookups::finished);
    // A QRZ.com-only lookup rewrites the callbook cells from its reply. OLD NAME becomes QEA8ZZ
    // and BUREAU is cleared, while JN00AA in column 24 stays because this reply carries no grid.
    lookups->qrzOnly(1);
    waitFor(done, 1);
    EXPECT_EQ(callbookCells(1), (QStringList{"QEA8ZZ", "", "CITY OF EA8ZZ", "", "", "JN00AA", "", ""}));

    down = true;
    // An HTTP 500 is no reply, so the row stays exactly as the QRZ.com lookup left it.
    lookups->hamQthOnly(1);
    waitFor(done, 2);
    EXPECT_EQ(callbookCells(1), (QStringList{"QEA8ZZ", "", "CITY OF EA8ZZ", "", "", "JN00AA", "", ""}));
    down = false;
    // A HamQTH reply replaces the row: the city QRZ.com gave is cleared and the zip, grid and
    // flags are filled in.
    lookups->hamQthOnly(1);
    waitFor(done, 3);
    EXPECT_EQ(callbookCells(1), (QStringList{"HEA8ZZ", "", "", "ZEA8ZZ", "", "IL27HX", "", "LOTW+EQSL"}));
}

TEST_F(RowLookupsTest, FailingServicesLeaveCellsAndNeverBlockTheWindow)
{
    grid.SetCells(19, 1, "KEPT");
    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = qMax(longest, beat.restart());
    });
    beat.start();
    probe.start(5);
    QSignalSpy done(lookups.get(), &RowLookups::finished);
    down = true;
    lookups->automatic(rowIdentity(grid, 1), 1);
    waitFor(done, 1);
    down = false;
    // 4000 ms is past the time-out, so both services count as silent.
    hamQthDelayMs = 4000; // silent past the time-out
    qrzDelayMs = 4000;
    lookups->automatic(rowIdentity(grid, 1), 1);
    waitFor(done, 2);
    probe.stop();
    // Neither the 500s nor the time-outs may touch cells, so KEPT survives in column 19 and the
    // rest stay empty.
    EXPECT_EQ(callbookCells(1), (QStringList{"KEPT", "", "", "", "", "", "", ""}));
    // A request waited for on this thread would stall it for its whole time-out;
    // the bound leaves room for a loaded machine.
    EXPECT_LT(longest, 1000);

    // Nothing is asked while a panel shows its service disconnected.
    const int asked = int(service.requests().size());
    panels.SetPanel(1, "Desconectado de HamQTH");
    panels.SetPanel(2, "Desconectado de QRZ");
    // All three entry points are tried while both panels read disconnected, and none may send a
    // request.
    lookups->automatic(rowIdentity(grid, 1), 1);
    lookups->hamQthOnly(1);
    lookups->qrzOnly(1);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([] { return Worker::running() == 0; }, 10000));
    EXPECT_EQ(service.requests().size(), asked);
}

// The edit window's "Descargar Info": boxes of a shown window.
class ContactBoxesTest : public RowLookupsTest
{
protected:
    QStringList texts() const
    {
        QStringList t;
        for (QLineEdit *b : boxes)
            t << b->text();
        return t;
    }
    // Expects exactly eight values, one per box.
    void fill(const QStringList &values)
    {
        for (int i = 0; i < 8; ++i)
            boxes[i]->setText(values[i]);
    }
    QWidget window;
    ContactBoxes boxes{};
    void SetUp() override
    {
        RowLookupsTest::SetUp();
        auto *layout = new QVBoxLayout(&window);
        for (auto &b : boxes)
            layout->addWidget(b = new QLineEdit(&window));
        window.show();
    }
};

TEST_F(ContactBoxesTest, RepliesFillQrzFirstAndKeepWhatNoReplyGives)
{
    // Box 6 holds an address and box 7 a confirmation method. The expectations show box 5 as the
    // locator and box 4 as the country.
    fill({"", "OLD STREET", "OLD CITY", "", "", "JN00", "a@b.c", "BUREAU"});
    qrzDelayMs = 200;
    lookUpContactBoxes("EA8ZZ", boxes, sessions.get(), &window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookupsOf("/xml/current/") == 1; }, 10000));
    // Typed once the QRZ.com lookup has been asked but before its delayed reply arrives. The
    // expectation shows the reply does not overwrite it.
    boxes[6]->setText("typed@meanwhile"); // the operator's change while waiting stays
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes[0]->text().isEmpty(); }, 10000));
    // The street and empty country have no reply value and are kept, while the city and name come
    // from QRZ.com first. The zip, locator and "LoTW+eQSL" come from HamQTH and replace JN00 and
    // BUREAU. Box 7 is mixed case here, while the grid column holds "LOTW+EQSL".
    EXPECT_EQ(texts(), (QStringList{"QEA8ZZ", "OLD STREET", "CITY OF EA8ZZ", "ZEA8ZZ", "", "IL27HX", "typed@meanwhile",
                                    "LoTW+eQSL"}));
}

TEST_F(ContactBoxesTest, FailuresAndAClosedWindowChangeNothing)
{
    const QStringList held{"NAME", "STREET", "", "", "SPAIN", "IL18", "", ""};
    fill(held);
    down = true;
    lookUpContactBoxes("EA8ZZ", boxes, sessions.get(), &window);
    // Two lookups, one per service, both answered with 500.
    answered(2);
    EXPECT_EQ(texts(), held);

    down = false;
    qrzDelayMs = 200;
    hamQthDelayMs = 200;
    lookUpContactBoxes("EA8ZZ", boxes, sessions.get(), &window);
    // Hiding the window before the 200 ms replies arrive must leave every box unchanged.
    window.hide();
    answered(4);
    EXPECT_EQ(texts(), held);
}

TEST_F(ContactBoxesTest, MemoGetsTheRepliesAndHamQthLinesButNoKey)
{
    QPlainTextEdit memo;
    memo.setPlainText("EARLIER LOOKUP");
    // With a memo, the earlier text is replaced by a log of this lookup. It holds the raw HamQTH
    // reply and the QRZ.com reply with its Key element emptied, and neither preset session string.
    lookUpContactBoxes("EA8ZZ", boxes, sessions.get(), &window, &memo);
    const auto has = [&memo](const QString &text) { return memo.toPlainText().contains(text); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return has("SE TERMINO DE PROCESAR HAMQTH") && has("QEA8ZZ"); }, 10000));
    EXPECT_TRUE(memo.toPlainText().startsWith("CONECTANDO HAMQTH\n"));
    EXPECT_TRUE(has("<nick>HEA8ZZ</nick>"));
    EXPECT_TRUE(has("<Key></Key>"));
    for (const QString &gone : {"EARLIER LOOKUP", "qrz-key-1", "hamqth-session-1"})
        EXPECT_FALSE(has(gone)) << gone.toStdString();

    down = true;
    hamQthDelayMs = 0;
    lookUpContactBoxes("EA8ZZ", boxes, sessions.get(), &window, &memo);
    // When HamQTH fails, the memo gets the not-connected line instead of the finished line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return has("NO SE HA CONECTADO A HAMQTH"); }, 10000));
    EXPECT_FALSE(has("SE TERMINO DE PROCESAR HAMQTH"));
}

} // namespace

/*
 * Tests the DX cluster window against a local ClusterNode server. The fixture writes the node's
 * address and the station call into the configuration, starts the program and opens the window
 * from the menu. Tests then click connect and wait for spot rows in the window's grid. They cover
 * parsing a node's stream however it is cut into parts, login answers taken from the settings and
 * a secret store, and band filtering. They also cover worked marks computed from the main log
 * grid, taking a spot into the entry panel, the selection while browsing, tray notices, connection
 * errors and the saved window position. A second fixture checks that taking a spot tunes a
 * connected rig.
 */
#include "app/main_window.h"
#include "core/geo/data_window.h"
#include "core/geo/station_window.h"
#include "platform/ini_file.h"
#include "platform/memo.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/secrets/secret_migration.h"
#include "platform/paths.h"
#include "platform/string_grid.h"
#include "platform/text_file.h"
#include "platform/tray_icon.h"
#include "radio/cluster/cluster_window.h"
#include "radio/omnirig/omnirig.h"
#include "radio/rig/rig_panel.h"
#include "support/app_fixture.h"
#include "support/cluster_node.h"
#include "support/ports_fixture.h"
#include "support/qstring_print.h"
#include "support/rig_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// One grid row reduced to its call, time and frequency columns (0, 1 and 2), so whole lists of
// rows can be compared with EXPECT_EQ.
struct Row
{
    QString call, time, frequency;
    bool operator==(const Row &o) const { return call == o.call && time == o.time && frequency == o.frequency; }
};

// GoogleTest finds this overload by argument lookup and uses it to print Rows in failure messages.
void PrintTo(const Row &r, std::ostream *os)
{
    *os << r.call.toStdString() << " " << r.time.toStdString() << " " << r.frequency.toStdString();
}

// Collects rows from first up to, but not including, the grid's last row, which the tests expect
// to be empty. For example, with RowCount 9 and first 0 it returns rows 0 to 7.
QList<Row> rowsFrom(int first)
{
    QList<Row> rows;
    for (int r = first; r < Form33->StringGrid1->RowCount() - 1; ++r)
        rows.append({Form33->StringGrid1->Cells(0, r), Form33->StringGrid1->Cells(1, r),
                     Form33->StringGrid1->Cells(2, r)});
    return rows;
}

// What a node sends after the login: greeting, spots of every kind and lines that add nothing.
QByteArray nodeScript()
{
    return ClusterNode::greeting("EA1ABC") + ClusterNode::spot("EA4URE", 7074.0, "DL2ABC", "FT8 -12 dB", "1200")
           + "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n"
           + ClusterNode::spot("EA4URE-#", 14025.5, "K1ABC", "CW 22 dB 25 WPM", "1201", "IN80")
           + ClusterNode::spot("G4ABC", 144300.0, "ON4XYZ", "tropo", "1202")
           + "WCY de DK0WCY-1 <17> : K=2 expK=2 A=8 R=104 SFI=152 SA=qui GMF=qui Au=no\r\n"
           + ClusterNode::spot("F5AB", 432100.0, "DL1AAA", "", "1203")
           + ClusterNode::spot("PA3X", 1296200.0, "G3XYZ", "EME", "1204")
           + "To ALL de EA4XX: buenas tardes\r\n"
           + ClusterNode::spot("EA1XX", 21074.0, "XX1ABCDEFGHIJ", "long call", "1205")
           + "DX de EA3X:      7010.0  EA8AA\r\n"
           + "\x07\x07" + ClusterNode::spot("EA5Z", 3510.0, "JA1XYZ", "bell", "1206")
           + "DX de EA3X:      7,010  EA8AB    bad frequency      1207Z\r\n"
           + "EA1ABC de EA0XX 12-Dec-2026 2210Z dxspider >\r\n";
}

// The rows that nodeScript must produce, in order. The WWV, WCY, talk and prompt lines add
// nothing, and the line with the comma frequency (EA8AB) gives no row. The DX line without a time
// still gives EA8AA with an empty time, and the bell characters don't stop the JA1XYZ spot.
const QList<Row> kScriptRows = {{"DL2ABC", "1200", "7074.0"},        {"K1ABC", "1201", "14025.5"},
                                {"ON4XYZ", "1202", "144300.0"},      {"DL1AAA", "1203", "432100.0"},
                                {"G3XYZ", "1204", "1296200.0"},      {"XX1ABCDEFGHIJ", "1205", "21074.0"},
                                {"EA8AA", "", "7010.0"},              {"JA1XYZ", "1206", "3510.0"}};

class ClusterWindowTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs; each test then starts the program itself through
        // start().
        createLater = true;
        AppFixture::SetUp();
        // The raw pointer stays usable while setSecretStore owns the store, which lasts until
        // TearDown passes nullptr.
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        setSecretStore(std::move(store));
    }
    void TearDown() override
    {
        // The notice callbacks capture test locals, so they are cleared before those locals go
        // away.
        TTrayIcon::setFallback({});
        AppFixture::TearDown();
        node.reset();
        setSecretStore(nullptr);
    }
    // Starts the program aimed at a fresh node stand-in, the cluster window shown from the menu.
    void start(const QStringList &config = {})
    {
        // Each start gets a new node, so no script or received text carries over.
        node = std::make_unique<ClusterNode>();
        // The caller's lines come after the node address and call, so they add to these keys.
        QStringList lines{"DXClusterNodo=" + node->address(), "Callsign=EA1ABC"};
        lines << config;
        writeConfig(lines);
        startProgram();
        Form1->DXSpiderCluster1->trigger();
        // An ASSERT failing in a void helper returns only from the helper, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form33));
    }
    void newNode()
    {
        node = std::make_unique<ClusterNode>();
        // grabakey stores the new node's address under DXClusterNodo, which the next connect click
        // uses.
        Form1->grabakey(QString(), "DXClusterNodo", node->address());
    }
    bool connectAndReceive(int rows)
    {
        QTest::mouseClick(Form33->SpeedButton1, Qt::LeftButton);
        // The same button disconnects when a connection is already open, so callers must be
        // disconnected first. The wait lasts up to 8000 ms for at least rows filled rows (RowCount
        // less the empty last row) with no spots pending. It returns false on timeout, so callers
        // can ASSERT on it.
        return waitUntil([&] { return Form33->StringGrid1->RowCount() - 1 >= rows && !Form33->spotsPendientes(); },
                         8000);
    }
    // QSO rows in the log grid: call, band, entity of the call.
    void logQsos(const QList<QPair<QString, QString>> &qsos)
    {
        TStringGrid *g = Form1->StringGrid1;
        // Row 0 is left unused and the last row gets ">>" in column 0. For two QSOs, RowCount is
        // 4, the QSOs go in rows 1 and 2, and the marker in row 3.
        g->SetRowCount(int(qsos.size()) + 2);
        for (int i = 0; i < qsos.size(); ++i) {
            g->SetCells(1, i + 1, qsos[i].first);
            g->SetCells(4, i + 1, qsos[i].second);
            g->SetCells(5, i + 1, "SSB");
            // Column 8 gets the entity found from the call's prefix, which the worked marks are
            // compared against.
            g->SetCells(8, i + 1, Form2->DatosPrefijoRaw(qsos[i].first).dxcc);
        }
        g->SetCells(0, g->RowCount() - 1, ">>");
    }
    // Returns the first grid row whose column 0 holds the call, or -1.
    int rowOf(const QString &call) const
    {
        for (int r = 0; r < Form33->StringGrid1->RowCount(); ++r)
            if (Form33->StringGrid1->Cells(0, r) == call)
                return r;
        return -1;
    }
    QPoint cellCentre(int col, int row) const
    {
        return Form33->StringGrid1->visualRect(Form33->StringGrid1->Model()->index(row, col)).center();
    }
    void doubleClick(int row)
    {
        // Scrolling first puts the cell inside the viewport, so visualRect gives a point that can
        // be clicked. The single click selects the row before the double click.
        Form33->StringGrid1->scrollTo(Form33->StringGrid1->Model()->index(row, 0));
        QTest::mouseClick(Form33->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(0, row));
        QTest::mouseDClick(Form33->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(0, row));
    }

    MemorySecretStore *secrets = nullptr;
    std::unique_ptr<ClusterNode> node;
};

TEST_F(ClusterWindowTest, SpotsAreTheSameRowsHoweverTheNodeCutsItsText)
{
    start();
    EXPECT_EQ(Form33->Edit2->text(), "EA1ABC") << "the station call stands in for an empty user";
    const QByteArray script = nodeScript();
    QList<QByteArray> byLine;
    // split removes each '\n', so it is added back; each part is then one whole line.
    for (const QByteArray &l : script.split('\n'))
        if (!l.isEmpty())
            byLine << l + "\n";
    // Cuts inside a line, between CR and LF, and inside "DX de".
    const int crlf = int(script.indexOf("\r\n", 200)) + 1;
    // crlf is the index of the LF in the first CRLF at or after byte 200. Part two therefore ends
    // on the CR and part three starts with the LF. For example, a CR at byte 250 gives crlf 251,
    // part two as bytes 7 to 250, and part three as bytes 251 to 253.
    const QList<QByteArray> odd{script.left(7), script.mid(7, crlf - 7), script.mid(crlf, 3), script.mid(crlf + 3)};
    const QList<QList<QByteArray>> variants{{script}, byLine, odd};
    // All passes add to the same grid; before marks where this pass's rows begin.
    for (const auto &parts : variants) {
        SCOPED_TRACE(parts.size());
        const int before = Form33->StringGrid1->RowCount() - 1;
        // The first pass uses the node from start(); later passes get a fresh node and address.
        if (parts.size() > 1)
            newNode();
        node->script = parts;
        ASSERT_TRUE(connectAndReceive(before + int(kScriptRows.size())));
        // The short wait lets any extra rows arrive before the exact comparison.
        QTest::qWait(50);
        EXPECT_EQ(rowsFrom(before), kScriptRows);
        EXPECT_EQ(node->received(), "EA1ABC\r\n") << "the user once, nothing else";
        EXPECT_EQ(Form33->SpeedButton1->text(), "&Desconectar");
        EXPECT_EQ(Form33->Label6->text(), "Recibiendo datos...");
        // A later prompt gets no answer.
        node->send("login: ");
        QTest::qWait(100);
        EXPECT_EQ(node->received(), "EA1ABC\r\n");
        // This disconnects, so the next pass's click connects again.
        QTest::mouseClick(Form33->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(Form33->SpeedButton1->text(), "&Conectar");
        EXPECT_FALSE(Form33->Label6->isVisible());
    }
    // Row 1 is K1ABC from the first pass. Column 3 holds the comment padded with spaces to 30
    // characters, and column 5 holds the spotter.
    EXPECT_EQ(Form33->StringGrid1->Cells(3, 1), "CW 22 dB 25 WPM               ");
    EXPECT_EQ(Form33->StringGrid1->Cells(5, 1), "EA4URE-#");
    EXPECT_EQ(Form33->Memo1->Lines(), QStringList({"login: "})) << "the last block received";
    // Rows stay as they are; the last one is empty.
    EXPECT_EQ(Form33->StringGrid1->RowCount(), 3 * int(kScriptRows.size()) + 1);
    EXPECT_TRUE(Form33->StringGrid1->Cells(0, Form33->StringGrid1->RowCount() - 1).isEmpty());
}

TEST_F(ClusterWindowTest, LoginDataComeFromTheSettingsAndTheKeyring)
{
    writeConfig({"DXClusterPass=secreto", "DXClusterUser=EA9ZZ"});
    // The migration moves the password from config.ini into the store, and the key is removed from
    // the file rather than just emptied.
    migrateSecrets(homePath("config.ini"), *secrets);
    QTest::qWait(50);
    EXPECT_EQ(IniFile(homePath("config.ini")).value("DXClusterPass"), "");
    EXPECT_FALSE(IniFile(homePath("config.ini")).contains("DXClusterPass"));
    // start() writes the configuration again, so the user is given once more.
    start({"DXClusterUser=EA9ZZ"});
    node->askPassword = true;
    node->script = {ClusterNode::greeting("EA9ZZ") + ClusterNode::spot("EA4URE", 7074.0, "DL2ABC", "FT8", "1200")};
    ASSERT_TRUE(connectAndReceive(1));
    // The user and then the password from the store, each ended by CRLF, are the only text sent.
    EXPECT_EQ(node->received(), "EA9ZZ\r\nsecreto\r\n");
    EXPECT_EQ(secrets->kept().value("DXClusterPass"), "secreto");
    node->send("password: \r\nlogin: ");
    QTest::qWait(100);
    EXPECT_EQ(node->received(), "EA9ZZ\r\nsecreto\r\n") << "each prompt is answered once";
    const QString config = readLines(homePath("config.ini")).join("\n");
    EXPECT_FALSE(config.contains("secreto"));
    EXPECT_TRUE(config.contains("DXClusterUser=EA9ZZ"));
    // The password also never reaches the memo of received text.
    EXPECT_FALSE(Form33->Memo1->Lines().join("").contains("secreto"));
}

TEST_F(ClusterWindowTest, BandFilterAndWorkedMarks)
{
    start();
    // Worked marks compare each spot against these: the DL1XYZ entity on 20M and EA8ZZ on 40M.
    logQsos({{"DL1XYZ", "20M"}, {"EA8ZZ", "40M"}});
    node->script = {ClusterNode::greeting("EA1ABC")};
    // Zero rows means waiting only for the connection; the greeting is then awaited separately.
    ASSERT_TRUE(connectAndReceive(0));
    ASSERT_TRUE(waitUntil([&] { return node->scriptSent(); }));
    const int m40 = Form33->ComboBox2->findText("40M");
    // With 40M chosen, the 14025 kHz spot is dropped, leaving one row plus the empty one.
    Form33->ComboBox2->setCurrentIndex(m40);
    node->send(ClusterNode::spot("EA4URE", 7100.0, "DL2ABC", "", "1200")
               + ClusterNode::spot("EA4URE", 14025.0, "DL3ABC", "", "1201"));
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 2; }));
    QTest::qWait(100);
    EXPECT_EQ(rowsFrom(0), QList<Row>({{"DL2ABC", "1200", "7100.0"}}));
    // A new choice filters what comes next and leaves the rows listed.
    Form33->ComboBox2->setCurrentIndex(Form33->ComboBox2->findText("20M"));
    node->send(ClusterNode::spot("EA4URE", 7074.0, "DL4ABC", "", "1202")
               + ClusterNode::spot("EA4URE", 14074.0, "DL5ABC", "", "1203")
               + ClusterNode::spot("EA4URE", 14074.0, "JA1XYZ", "", "1204"));
    // On 20M, DL4ABC at 7074 kHz is dropped and the two 14074 kHz spots are kept: 2 + 2 = 4.
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 4; }));
    // Index 0 lets every band through, 472 kHz included, so three more rows make 7.
    Form33->ComboBox2->setCurrentIndex(0);
    node->send(ClusterNode::spot("EA4URE", 7074.0, "DL6ABC", "", "1205")
               + ClusterNode::spot("EA4URE", 472.0, "DL7ABC", "", "1206")
               + ClusterNode::spot("EA4URE", 7074.0, "EA8AA", "", "1207"));
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 7; }));
    const QString dl = Form2->DatosPrefijoRaw("DL1XYZ").dxcc;
    ASSERT_FALSE(dl.isEmpty());
    // Column 6 marks the entity as worked on any band, and column 7 on the spot's own band. DL5ABC
    // at 14074 kHz matches DL1XYZ's 20M QSO, so both are SI. EA8AA on 40M matches EA8ZZ. DL7ABC at
    // 472 kHz has no band, so its band mark is NO.
    const struct {
        const char *call, *entity, *band;
    } marks[] = {{"DL2ABC", "SI", "NO"}, {"DL5ABC", "SI", "SI"}, {"JA1XYZ", "NO", "NO"},
                 {"DL6ABC", "SI", "NO"}, {"DL7ABC", "SI", "NO"}, {"EA8AA", "SI", "SI"}};
    for (const auto &m : marks) {
        const int r = rowOf(m.call);
        ASSERT_GE(r, 0) << m.call;
        EXPECT_EQ(Form33->StringGrid1->Cells(6, r), m.entity) << m.call;
        EXPECT_EQ(Form33->StringGrid1->Cells(7, r), m.band) << m.call;
    }
    // Column 4 holds the entity found for the spotted call.
    EXPECT_EQ(Form33->StringGrid1->Cells(4, rowOf("DL2ABC")), dl);

    // The marks follow the log: a QSO added on 40M, the log emptied.
    logQsos({{"DL1XYZ", "20M"}, {"JA1AA", "40M"}});
    node->send(ClusterNode::spot("EA4URE", 7074.0, "JA2XYZ", "", "1208"));
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 8; }));
    EXPECT_EQ(Form33->StringGrid1->Cells(6, 6), "SI");
    EXPECT_EQ(Form33->StringGrid1->Cells(7, 6), "SI");
    // With the log emptied, DL8ABC in row 7 has nothing to match.
    Form1->BorraLog();
    node->send(ClusterNode::spot("EA4URE", 14074.0, "DL8ABC", "", "1209"));
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 9; }));
    EXPECT_EQ(Form33->StringGrid1->Cells(6, 7), "NO");
    EXPECT_EQ(Form33->StringGrid1->Cells(7, 7), "NO");

    // The marks as the operator sees them: lime for worked, red for not.
    Form33->StringGrid1->scrollToTop();
    QTest::qWait(50);
    const QImage shot = Form33->StringGrid1->viewport()->grab().toImage();
    // Row 0 is DL2ABC (SI, NO). Each colour is read one pixel inside the cell's top-left corner,
    // off the grid lines.
    const QPoint corner = Form33->StringGrid1->visualRect(Form33->StringGrid1->Model()->index(0, 6)).topLeft();
    const QPoint red = Form33->StringGrid1->visualRect(Form33->StringGrid1->Model()->index(0, 7)).topLeft();
    EXPECT_EQ(shot.pixelColor(corner + QPoint(1, 1)), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(red + QPoint(1, 1)), QColor(255, 0, 0));
}

TEST_F(ClusterWindowTest, TakingASpotFillsTheEntryPanel)
{
    start();
    Form1->Panel3->setEnabled(true);
    logQsos({{"K1ABC", "20M"}});
    // The entry panel starts on 40M SSB, which the spots then change.
    Form1->ComboBox1->setCurrentText("40M");
    Form1->ComboBox2->setCurrentText("SSB");
    node->script = {ClusterNode::greeting("EA1ABC") + ClusterNode::spot("EA4URE", 7074.0, "DL2ABC", "", "1200")
                    + ClusterNode::spot("EA4URE", 14025.5, "K1ABC", "", "1201")
                    + ClusterNode::spot("EA4URE", 472.0, "EA8AA", "", "1202")};
    ASSERT_TRUE(connectAndReceive(3));
    // Row 0 is DL2ABC at 7074.0: the frequency is shown without ".0" and the band stays 40M.
    doubleClick(0);
    EXPECT_EQ(Form1->Edit4->text(), "7074");
    EXPECT_EQ(Form1->Edit1->text(), "DL2ABC");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "40M");
    EXPECT_EQ(Form1->SpeedButton1->text(), QString::fromUtf8("&Añadir QSO"));
    // 14025.5 switches the band to 20M, and K1ABC is logged on 20M, so the button shows DUPE!.
    doubleClick(1);
    EXPECT_EQ(Form1->Edit4->text(), "14025.5");
    EXPECT_EQ(Form1->Edit1->text(), "K1ABC");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "20M");
    EXPECT_EQ(Form1->SpeedButton1->text(), "DUPE!") << "the dupe check sees the spot's band";
    // 472 kHz maps to no band, so the 20M set by the previous spot stays.
    doubleClick(2);
    EXPECT_EQ(Form1->Edit4->text(), "472");
    EXPECT_EQ(Form1->Edit1->text(), "EA8AA");
    EXPECT_EQ(Form1->ComboBox1->currentText(), "20M") << "no band for 472 kHz";
    // The empty last row does nothing.
    doubleClick(3);
    EXPECT_EQ(Form1->Edit1->text(), "EA8AA");
    EXPECT_EQ(Form1->Edit4->text(), "472");
}

TEST_F(ClusterWindowTest, BrowsingKeepsTheSelectionAndHiddenWindowGetsANoticePerSpot)
{
    start();
    QStringList notices;
    // The fallback receives each notice; only new-spot notices are kept.
    TTrayIcon::setFallback([&](const QString &title, const QString &text) {
        if (title == "Nuevo Spot")
            notices << text;
    });
    QByteArray spots = ClusterNode::greeting("EA1ABC");
    // Twelve spots, DL0ABC to DL11ABC, at 7000 to 7011 kHz.
    for (int i = 0; i < 12; ++i)
        spots += ClusterNode::spot("EA4URE", 7000.0 + i, "DL" + QString::number(i) + "ABC", "", "1200");
    node->script = {spots};
    ASSERT_TRUE(connectAndReceive(12));
    EXPECT_TRUE(notices.isEmpty()) << "the window is shown and nobody browses";
    // The selection and the scroll bar follow the newest spot, row 11 of 12.
    EXPECT_EQ(Form33->StringGrid1->Row(), 11);
    EXPECT_TRUE(Form33->ScrollBar1->isVisible());
    EXPECT_EQ(Form33->ScrollBar1->value(), 11);

    // A click on an older row starts browsing, shown by Timer2 running.
    QTest::mouseClick(Form33->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(0, 3));
    EXPECT_EQ(Form33->StringGrid1->Row(), 3);
    EXPECT_TRUE(Form33->Timer2->isActive());
    node->send(ClusterNode::spot("EA4URE", 7020.0, "DL20ABC", "", "1201"));
    // 13 spots plus the empty row.
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 14; }));
    EXPECT_EQ(Form33->StringGrid1->Row(), 3) << "the older spot stays selected";
    EXPECT_EQ(notices.size(), 1) << "while browsing each spot is announced";
    // The notice gives the call and frequency, then the two worked marks, each on its own
    // CR-separated line.
    EXPECT_TRUE(notices.last().startsWith("DL20ABC >> 7020.0\rDXCC Trabajado: NO\rDXCC en Banda : NO"));
    // The band filter's change moves nothing while browsing.
    Form33->ComboBox3->setCurrentIndex(2);
    Form33->ComboBox3Change();
    EXPECT_EQ(Form33->StringGrid1->Row(), 3);

    // Sixty seconds later browsing ends.
    Form33->Timer2Timer();
    node->send(ClusterNode::spot("EA4URE", 7021.0, "DL21ABC", "", "1202"));
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 15; }));
    // Once browsing has ended, the newest spot, row 13, is selected again.
    EXPECT_EQ(Form33->StringGrid1->Row(), 13);

    // The scroll bar selects too, and the newest spot ends browsing.
    Form33->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Form33->StringGrid1->Row(), 12);
    EXPECT_TRUE(Form33->Timer2->isActive());
    // Clicking the newest row ends browsing at once.
    QTest::mouseClick(Form33->StringGrid1->viewport(), Qt::LeftButton, {}, cellCentre(0, 13));
    EXPECT_FALSE(Form33->Timer2->isActive());

    // A hidden window announces every spot.
    Form33->hide();
    notices.clear();
    QByteArray burst;
    for (int i = 0; i < 5; ++i)
        burst += ClusterNode::spot("EA4URE", 14000.0 + i, "K" + QString::number(i) + "XY", "", "1203");
    node->send(burst);
    // 15 rows plus 5 spots.
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 20; }));
    EXPECT_EQ(notices.size(), 5);
    EXPECT_EQ(Form33->TrayIcon1->BalloonTitle, "Nuevo Spot");
    // A click on the notice brings the window back.
    Form33->TrayIcon1Click();
    EXPECT_TRUE(Form33->isVisible());
}

TEST_F(ClusterWindowTest, ARefusedConnectionAndANodeThatHangsUpAreShown)
{
    // Listening on port 0 and then closing leaves a free port that refuses connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 nobody = closed.serverPort();
    closed.close();
    start();
    QStringList notices;
    TTrayIcon::setFallback([&](const QString &title, const QString &text) { notices << title + ": " + text; });
    Form1->grabakey(QString(), "DXClusterNodo", "127.0.0.1:" + QString::number(nobody));
    QTest::mouseClick(Form33->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return Form33->SpeedButton1->text() == "&Conectar"; }));
    EXPECT_EQ(Form33->Label6->text(), QString::fromUtf8("Error en conexión"));
    EXPECT_TRUE(Form33->Label6->isVisible());
    QTest::qWait(20);
    // The error text and the button label must fit in their widths.
    EXPECT_LE(Form33->Label6->fontMetrics().horizontalAdvance(Form33->Label6->text()), Form33->Label6->width());
    EXPECT_LE(Form33->fontMetrics().horizontalAdvance(Form33->SpeedButton1->text()), Form33->SpeedButton1->width());
    EXPECT_EQ(Form33->estadoProgreso(), TForm33::Estado::Error);
    // Timer1 runs after the error; its handler hides the tray icon and stops the timer.
    EXPECT_TRUE(Form33->Timer1->isActive());
    EXPECT_EQ(notices.last(), QString::fromUtf8("KJZDesktop (conexiones): Se ha perdido la conexión al cluster, "
                                                "comprueba tu configuración o tu conexión a Internet..."));
    Form33->Timer1Timer();
    EXPECT_FALSE(Form33->TrayIcon1->Visible());
    EXPECT_FALSE(Form33->Timer1->isActive());

    newNode();
    node->script = {ClusterNode::greeting("EA1ABC")};
    notices.clear();
    QTest::mouseClick(Form33->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return node->scriptSent(); }));
    EXPECT_EQ(notices.first(),
              QString::fromUtf8("KJZDesktop (conexiones): Conexión al cluster realizada correctamente..."));
    EXPECT_EQ(Form33->Label6->text(), "Recibiendo datos...");
    EXPECT_EQ(Form33->estadoProgreso(), TForm33::Estado::Normal);
    EXPECT_TRUE(Form33->TrayIcon1->Visible());
    // Junk and an endless line neither crash nor pile up.
    QByteArray junk;
    // 37 has no common factor with 256, so these 4096 bytes run 16 times through every byte value.
    for (int i = 0; i < 4096; ++i)
        junk += char(i * 37 % 256);
    node->send(junk);
    node->send(QByteArray(200000, 'x'));
    // The CRLF ends the 200000-byte line, so the spot after it is parsed normally into row 0.
    node->send("\r\n" + ClusterNode::spot("EA4URE", 7074.0, "DL2ABC", "", "1200"));
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 2; }));
    EXPECT_EQ(Form33->StringGrid1->Cells(0, 0), "DL2ABC");
    // Hanging up returns the button to Conectar, sets the Pausado state and shows the error again.
    node->hangUp();
    ASSERT_TRUE(waitUntil([] { return Form33->SpeedButton1->text() == "&Conectar"; }));
    EXPECT_EQ(Form33->estadoProgreso(), TForm33::Estado::Pausado);
    EXPECT_EQ(Form33->Label6->text(), QString::fromUtf8("Error en conexión"));
    EXPECT_TRUE(Form33->Timer1->isActive());
    EXPECT_TRUE(notices.last().contains("Se ha perdido"));
    QTest::qWait(300);
    // After 300 ms the socket must still be unconnected.
    EXPECT_EQ(Form33->telnet->state(), QAbstractSocket::UnconnectedState) << "no reconnection";
}

TEST_F(ClusterWindowTest, WindowComesBackWhereItWasAndTheServerListIsFilled)
{
    // DXClusterServer=2 selects index 2. The list has one entry per row of Form2's StringGrid2
    // less one.
    start({"DXClusterServer=2"});
    EXPECT_EQ(Form33->ComboBox1->count(), Form2->StringGrid2->RowCount() - 1);
    EXPECT_EQ(Form33->ComboBox1->currentIndex(), 2);
    Form33->move(200, 150);
    const QPoint where = Form33->pos();
    // Yes answers the question shown on closing; the close writes SpotLeft and SpotTop.
    dialogs->answerYes();
    Form1->close();
    EXPECT_EQ(IniFile(homePath("config.ini")).value("SpotLeft"), QString::number(where.x()));
    EXPECT_EQ(IniFile(homePath("config.ini")).value("SpotTop"), QString::number(where.y()));
    EXPECT_FALSE(Form33->Timer1->isActive());
    EXPECT_FALSE(Form33->TrayIcon1->Visible());
    restartProgram();
    Form1->SpeedButton11->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form33));
    EXPECT_EQ(Form33->pos(), where);

    // One bad value leaves that coordinate and the rest of the show runs.
    Form33->hide();
    // The bad top value leaves y as it was while x moves to 321; the bad server value leaves no
    // selection, but the list is still filled.
    Form1->grabakey(QString(), "SpotTop", "abc");
    Form1->grabakey(QString(), "SpotLeft", "321");
    Form1->grabakey(QString(), "DXClusterServer", "x");
    Form33->show();
    EXPECT_EQ(Form33->pos(), QPoint(321, where.y()));
    EXPECT_EQ(Form33->ComboBox1->currentIndex(), -1);
    EXPECT_GT(Form33->ComboBox1->count(), 0);
}

class ClusterRigTest : public RigPanelFixture
{
};

TEST_F(ClusterRigTest, TakingASpotTunesAConnectedRig)
{
    // This fixture installs its own store and clears it at the end.
    setSecretStore(std::make_unique<MemorySecretStore>());
    ClusterNode node;
    Form1->grabakey(QString(), "DXClusterNodo", node.address());
    node.script = {ClusterNode::greeting("EA1ABC") + ClusterNode::spot("EA4URE", 14025.5, "K1ABC", "", "1201")};
    chooseRig(1);
    ASSERT_TRUE(connectRig());
    Form33->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form33));
    Form1->Edit4->setText("99999");
    QTest::mouseClick(Form33->SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return Form33->StringGrid1->RowCount() == 2; }));
    // The row is selected and the double-click handler called directly, without mouse events.
    Form33->StringGrid1->SetRow(0);
    Form33->StringGrid1DblClick();
    // 14025.5 kHz is 14025500 Hz at the rig. OmniRig is checked before use, with a wait of up to 5
    // s.
    EXPECT_TRUE(waitUntil([] { return Form13->OmniRig && Form13->OmniRig->Rig1->Freq() == 14025500; }, 5000));
    EXPECT_EQ(Form1->Edit1->text(), "K1ABC");
    // The rig and the socket are shut down here, before the store is cleared.
    Form13->conecta->setChecked(false);
    Form13->conectaClick();
    Form33->telnet->abort();
    setSecretStore(nullptr);
}

} // namespace

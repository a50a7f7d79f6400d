/*
 * Tests eQSL uploading from end to end. The fixture saves an account through the account window,
 * points UrlEqsl at a local HTTPS server and adds QSOs through the main window. The server builds
 * each answer from the fixture's `reply` and `silent` fields when the request arrives, so a test
 * sets those fields before it triggers an upload. Each test starts an automatic or manual upload
 * and waits for the `handled` signal of Uploads. It then checks the requests the server got (path,
 * ADIF record, byte encoding) and the effects on the grid, status bar panel 3 and the saved log.
 * The last two tests call the record and tag-removal helpers directly.
 */
#include "app/main_window.h"
#include "core/grid/row_identity.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "exchange/eqsl/eqsl_upload_text.h"
#include "exchange/eqsl/eqsl_uploads.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "support/exchange_fixture.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"

#include <QComboBox>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <atomic>

namespace {

// The password holds &, +, % and =, which all need percent-encoding in a query, and its nine
// characters give <EQSL_PSWD:9>. This lets the tests find it raw or encoded in any text they
// check.
const QString kPassword = QStringLiteral("a&b+c%d=e");

// The HTML eQSL returns for one accepted record. The To call is free text here:
// EachReplyMarksItsOwnQso gives every reply the same one, and the rows are still marked correctly.
QString addedReply(const QString &to)
{
    return "<HTML><BODY>\r\n Result: 1 out of 1 records added<BR>Information: From: EA8ZZ To: " + to
           + " Date: 20240305 Time: 1407</BODY></HTML>";
}

// An open log book, an eQSL account saved in "Acceso a eQSL" and the service
// answered by the stand-in.
class EqslUploadTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        // KJZ_CA_FILE points the app at the local server's CA file so its certificate is accepted;
        // TearDown unsets it.
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        // The store is installed before the base SetUp, and `secrets` keeps a raw pointer once
        // ownership passes to setSecretStore. TearDown removes the store only after the base
        // TearDown.
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        setSecretStore(std::move(store));
        ExchangeTest::SetUp();
        // Created after the base SetUp, once Uploads exists. Failed and timed-out uploads also
        // emit `handled`, so every test waits on this count.
        handled = std::make_unique<QSignalSpy>(Uploads, &EqslUploads::handled);
        // Every upload goes to the local server unless a test rewrites this key, as
        // RefusedConnectionIsAnError does.
        Form1->grabakey("", "UrlEqsl", service.baseUrl());
        // The responder reads `reply` and `silent` on each request, not when it is installed, so a
        // test can change them between uploads.
        service.setResponder([this](const HttpsStandIn::Request &) {
            HttpsStandIn::Reply r;
            r.contentType = "text/html";
            r.body = reply.toUtf8();
            r.silent = silent;
            return r;
        });
        // Fills the account window that AccesoeQSL1 opens with EA8ZZ and kPassword and saves it
        // with SpeedButton2; 0 is the modal result.
        dialogs->onModal([](QWidget *w) {
            auto *f = static_cast<TForm25 *>(w);
            f->Edit1->setText("EA8ZZ");
            f->Edit2->setText(kPassword);
            f->SpeedButton2->click();
            return 0;
        });
        Form1->AccesoeQSL1->trigger();
        dialogs->clear();
        // The click handler is called by hand after setChecked, so the window applies the
        // unchecked state.
        Form1->CheckBox1->setChecked(false);
        Form1->CheckBox1Click();
    }
    void TearDown() override
    {
        // The spy is connected to Uploads, so it is released before the base TearDown.
        handled.reset();
        ExchangeTest::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    // A QSO typed and added on 20M at the given time.
    void anade(const QString &call, const QString &time)
    {
        // The call is typed key by key rather than set, so the window reacts to it as to an
        // operator. If EnviareQSL1 is checked, SpeedButton1 also starts the automatic upload.
        Form1->ComboBox1->setCurrentText("20M");
        Form1->MaskEdit2->setText("2024/03/05");
        Form1->MaskEdit1->setText(time);
        Form1->Edit1->clear();
        QTest::keyClicks(Form1->Edit1, call);
        clic(Form1->SpeedButton1);
    }
    int filaDe(const QString &call) const
    {
        // Skips row 0 (headings) and the last row, which holds no QSO. Returns -1 when the call is
        // absent, which lets a test check a deletion.
        for (int r = 1; r < Form1->StringGrid1->RowCount() - 1; ++r)
            if (Form1->StringGrid1->Cells(1, r) == call)
                return r;
        return -1;
    }
    bool esperaRespuestas(int n)
    {
        // The spy's count only grows, so the n-th upload of a test waits for n, not 1.
        return espera([&] { return handled->count() >= n; });
    }
    QString panel3() const { return Form1->StatusBar1->Panel(3); }
    // The record as eQSL reads it from the request.
    static QString registro(const HttpsStandIn::Request &r) { return r.queryValue("ADIFdata"); }

    HttpsStandIn service;
    MemorySecretStore *secrets = nullptr;
    QString reply = addedReply("EA1ABC");
    // Atomic so the responder may read it while the test thread writes it.
    std::atomic<bool> silent{false};
    std::unique_ptr<QSignalSpy> handled;
};

TEST_F(EqslUploadTest, AutomaticUploadSendsTheRecordAndMarksTheRow)
{
    // The account window stored the password in the secret store under eQSLPass.
    EXPECT_EQ(secrets->kept().value("eQSLPass"), kPassword);
    // Turns on automatic upload, so adding a QSO is enough to send it.
    Form1->EnviareQSL1->trigger();
    anade("EA1ABC", "14:07");
    ASSERT_TRUE(esperaRespuestas(1));
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, "/qslcard/importADIF.cfm");
    const QString r = registro(requests[0]);
    // Traced from the typed QSO: 2024/03/05 becomes 20240305 and 14:07 becomes 1407. SSB and RST
    // 59 are the window's defaults, and each tag carries its value's length, as 11 for "KJZ
    // Desktop".
    EXPECT_TRUE(r.startsWith("upload <adIF_ver:5>2.1.9 <EQSL_USER:5>EA8ZZ <EQSL_PSWD:9>" + kPassword
                             + " <PROGRAMID:11>KJZ Desktop <BAND:3>20M <CALL:6>EA1ABC <MODE:3>SSB "
                               "<QSO_DATE:8>20240305 <TIME_ON:4>1407 <RST_SENT:2>59 "))
        << r.toStdString();
    // The automatic upload carries the account window's comment.
    EXPECT_TRUE(r.endsWith("<QSLMSG:31>Thank You for this nice QSO, 73 <EOR>")) << r.toStdString();
    // The record travels percent-encoded, so the query has no raw spaces or angle brackets.
    EXPECT_FALSE(requests[0].query.contains(' '));
    EXPECT_FALSE(requests[0].query.contains('<'));

    const int row = filaDe("EA1ABC");
    // Column 17 is "eQSL E." and column 16 is "Via". A confirmed upload sets them to Y and
    // Digital.
    EXPECT_EQ(Form1->StringGrid1->Cells(17, row), "Y");
    EXPECT_EQ(Form1->StringGrid1->Cells(16, row), "Digital");
    EXPECT_EQ(panel3(), "eQSL Enviada a EA1ABC");
    EXPECT_EQ(Form1->Label39->text(), QString::fromUtf8("QSO/eQSL Añadido"));
    // The marked row is also written to the log's file.
    const QStringList grd = fileLines("logs/PRUEBA.grd");
    EXPECT_TRUE(grd.contains("Digital"));
}

TEST_F(EqslUploadTest, ManualUploadSendsTheDefaultMessageAsWindows1252)
{
    anade("EA1ABC", "14:07");
    // With automatic upload off, adding a QSO sends nothing until EnviarleeQSL1 uploads the
    // selected row.
    ASSERT_TRUE(service.requests().isEmpty());
    Form1->StringGrid1->SetRow(filaDe("EA1ABC"));
    Form1->EnviarleeQSL1->trigger();
    ASSERT_TRUE(esperaRespuestas(1));
    const QString r = registro(service.requests().value(0));
    // With no comment set, the default message goes: "Thank You for this QSO, 73" is 26
    // characters.
    EXPECT_TRUE(r.endsWith("<QSLMSG:26>Thank You for this QSO, 73 <EOR>")) << r.toStdString();
    EXPECT_TRUE(service.requests().value(0).query.contains("Thank%20You%20for%20this%20QSO"));

    // A comment outside ASCII goes as its one-byte characters: its length counts them.
    Form25->Edit3->setText(QString::fromUtf8("Gracias, año 73"));
    // Calls the upload directly with row 1's identity and the new comment, bypassing the menu.
    Form1->SubirEqslFila(rowIdentity(*Form1->StringGrid1->Model(), 1), 1, Form25->Edit3->text());
    ASSERT_TRUE(esperaRespuestas(2));
    // "Gracias, año 73" is 15 characters. ñ goes out as the single byte F1 (%F1), not two UTF-8
    // bytes, so the length stays 15.
    EXPECT_TRUE(service.requests().value(1).query.contains("%3CQSLMSG%3A15%3EGracias%2C%20a%F1o%2073"))
        << service.requests().value(1).query.toStdString();
}

TEST_F(EqslUploadTest, RepliesOtherThanAddedLeaveTheRowAndSaySo)
{
    struct Case
    {
        QString reply;
        bool silent;
        QString panel;
    };
    // A duplicate gets its own panel text. A rejected login and a silent server both get the plain
    // "ERROR eQSL".
    const Case cases[] = {
        {"<HTML>Result: 0 out of 1 records added<BR>Bad record: Duplicate</HTML>", false, "ERROR eQSL: QSO duplicado"},
        {"<HTML>Error: No match on eQSL_User/eQSL_Pswd</HTML>", false, "ERROR eQSL"},
        {QString(), true, "ERROR eQSL"},
    };
    // Shortens the wait so the silent case ends quickly.
    Uploads->timeoutMs = 700;
    anade("EA1ABC", "14:07");
    const int row = filaDe("EA1ABC");
    int n = 0;
    for (const Case &c : cases) {
        // Each case starts from a success text, so a passing check proves the panel was rewritten.
        Form1->StatusBar1->SetPanel(3, "eQSL Enviada a EA9XX");
        reply = c.reply;
        silent = c.silent;
        Form1->StringGrid1->SetRow(row);
        Form1->EnviarleeQSL1->trigger();
        // `handled` accumulates across cases, so each case waits for one more.
        ASSERT_TRUE(esperaRespuestas(++n));
        EXPECT_EQ(panel3(), c.panel) << c.reply.toStdString();
        EXPECT_EQ(Form1->StringGrid1->Cells(17, row), "N") << c.reply.toStdString();
    }
}

TEST_F(EqslUploadTest, RefusedConnectionIsAnError)
{
    // Listening and then closing frees a port nothing listens on, so the upload's connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Form1->grabakey("", "UrlEqsl", "https://127.0.0.1:" + QString::number(port));
    anade("EA1ABC", "14:07");
    Form1->StatusBar1->SetPanel(3, "eQSL Enviada a EA9XX");
    Form1->StringGrid1->SetRow(filaDe("EA1ABC"));
    Form1->EnviarleeQSL1->trigger();
    ASSERT_TRUE(esperaRespuestas(1));
    EXPECT_EQ(panel3(), "ERROR eQSL");
}

TEST_F(EqslUploadTest, EachReplyMarksItsOwnQsoWhateverHappensToTheRows)
{
    Form1->EnviareQSL1->trigger();
    service.setResponder([](const HttpsStandIn::Request &r) {
        HttpsStandIn::Reply out;
        out.body = addedReply("SAME").toUtf8();
        // Only EA1AAA's reply is delayed 400 ms. The sort and the deletion below happen while its
        // upload is still pending.
        out.delayMs = r.queryValue("ADIFdata").contains("EA1AAA") ? 400 : 0;
        return out;
    });
    // Two uploads with the same reply text: both marked.
    anade("EA1AAA", "10:01");
    anade("EA1BBB", "10:02");
    anade("EA1CCC", "10:03");
    // While the first waits for its reply, the log is sorted and the third QSO deleted.
    Form1->Sortgrid(Form1->StringGrid1, 1, false);
    Form1->DeleteRow(Form1->StringGrid1, filaDe("EA1CCC"));
    // Three replies arrive even though EA1CCC's row is deleted before its reply comes.
    ASSERT_TRUE(esperaRespuestas(3));
    EXPECT_EQ(Form1->StringGrid1->Cells(17, filaDe("EA1AAA")), "Y");
    EXPECT_EQ(Form1->StringGrid1->Cells(17, filaDe("EA1BBB")), "Y");
    EXPECT_EQ(filaDe("EA1CCC"), -1);
    for (int r = 1; r < Form1->StringGrid1->RowCount() - 1; ++r)
        EXPECT_EQ(Form1->StringGrid1->Cells(16, r), "Digital");
    // One after another, in the order asked.
    const auto requests = service.requests();
    // The first request is delayed, yet the third still comes last, so uploads go one at a time in
    // the order asked. The deleted QSO was still sent.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(registro(requests[0]).contains("EA1AAA"));
    EXPECT_TRUE(registro(requests[2]).contains("EA1CCC"));
}

TEST_F(EqslUploadTest, TheStatusBarNeverShowsThePassword)
{
    // The reply echoes the record with the password both raw and percent-encoded.
    reply = "<HTML>Error: bad record upload <adIF_ver:5>2.1.9 <EQSL_USER:5>EA8ZZ <EQSL_PSWD:9>" + kPassword
            + " <CALL:6>EA1ABC<BR>url ...EQSL_PSWD=" + QUrl::toPercentEncoding(kPassword) + "</HTML>";
    anade("EA1ABC", "14:07");
    Form1->StringGrid1->SetRow(filaDe("EA1ABC"));
    Form1->EnviarleeQSL1->trigger();
    ASSERT_TRUE(esperaRespuestas(1));
    ASSERT_EQ(panel3(), "ERROR eQSL");
    // Double-clicking the status bar shows the last error reply in a dialog.
    QTest::mouseDClick(Form1->StatusBar1, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(dialogs->texts().size(), 1);
    const QString shown = dialogs->texts()[0];
    EXPECT_TRUE(shown.contains("Error: bad record upload")) << shown.toStdString();
    // Neither the raw password nor its encoded form (& becomes %26) is shown, and the tags are
    // stripped.
    EXPECT_FALSE(shown.contains(kPassword)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("a%26b")) << shown.toStdString();
    EXPECT_FALSE(shown.contains('<'));

    // After a duplicate the double click shows nothing.
    dialogs->clear();
    // The duplicate panel text has no reply detail to show, so no dialog opens.
    Form1->StatusBar1->SetPanel(3, "ERROR eQSL: QSO duplicado");
    QTest::mouseDClick(Form1->StatusBar1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(EqslUploadTest, WithoutAnAccountTheOptionSendsToTheServicesWindow)
{
    // Clears the account both in the window's field and in the saved key.
    Form25->Edit1->clear();
    Form1->grabakey("", "eQSLUser", "");
    QWidget *shown = nullptr;
    dialogs->onModal([&shown](QWidget *w) {
        shown = w;
        return 0;
    });
    // Turning on automatic upload with no account shows the message and opens "Servicios
    // Externos".
    Form1->EnviareQSL1->trigger();
    ASSERT_TRUE(espera([&] { return shown != nullptr; }));
    EXPECT_EQ(shown->windowTitle(), "Servicios Externos");
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("No se puede conectar a eQSL, compruebe la configuración...")});
    // The automatic upload of a QSO then sends nothing; the manual one asks for the account.
    anade("EA1ABC", "14:07");
    EXPECT_TRUE(service.requests().isEmpty());
    Form1->EnviareQSL1->setChecked(false);
    shown = nullptr;
    dialogs->onModal([&shown](QWidget *w) {
        shown = w;
        return 0;
    });
    Form1->StringGrid1->SetRow(filaDe("EA1ABC"));
    Form1->EnviarleeQSL1->trigger();
    // Checked without waiting: the account window opens before the trigger returns.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Acceso a eQSL");
}

TEST(EqslTexts, ASubmodeGoesAsItsModeAndSubmode)
{
    // Columns used: 1 call, 2 time, 3 date, 4 band, 5 mode, 6 RST sent.
    QStringList row(30);
    row[1] = "EA1ABC";
    row[2] = "14:07";
    row[3] = "2024/03/05";
    row[4] = "20M";
    row[6] = "-10";
    // FT4 and Q65 go as MFSK with a submode. FT8 and SSB go as themselves.
    const std::pair<const char *, const char *> cases[] = {
        {"FT4", " <MODE:4>MFSK <SUBMODE:3>FT4 "},
        {"Q65", " <MODE:4>MFSK <SUBMODE:3>Q65 "},
        {"FT8", " <MODE:3>FT8 "},
        {"SSB", " <MODE:3>SSB "},
    };
    for (const auto &[mode, fields] : cases) {
        row[5] = mode;
        // An empty comment gives the 26-character default message, and "-10" gives <RST_SENT:3>.
        EXPECT_EQ(eqsl::uploadRecord("EA8ZZ", "pw", row, QString()),
                  "upload <adIF_ver:5>2.1.9 <EQSL_USER:5>EA8ZZ <EQSL_PSWD:2>pw <PROGRAMID:11>KJZ Desktop <BAND:3>20M "
                  "<CALL:6>EA1ABC"
                      + QString::fromLatin1(fields)
                      + "<QSO_DATE:8>20240305 <TIME_ON:4>1407 <RST_SENT:3>-10 "
                        "<QSLMSG:26>Thank You for this QSO, 73 <EOR>")
            << mode;
    }
}

TEST(EqslTexts, MarkupIsRemovedUpToAnUnclosedTag)
{
    // Closed tags are removed. A '<' with no later '>' is kept along with everything after it,
    // even after an earlier tag was removed.
    const std::pair<const char *, const char *> cases[] = {
        {"<b>Result</b>: 1", "Result: 1"},
        {"a<br>b<br/>c", "abc"},
        {"no tags", "no tags"},
        {"x<y", "x<y"},
        {"<p>x<y", "x<y"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(eqsl::QuitaEtiquetas(in), out) << in;
}

} // namespace

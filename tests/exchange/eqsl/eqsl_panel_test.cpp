/*
 * Checks the eQSL panel, Form26, which opens from Form1's SpeedButton6 for the account saved in
 * Form25. SetUp points UrlEqsl at an HttpsStandIn, and answer() serves the box pages, the ADIF
 * file, card pages and card pictures. An inbox request returns a page linking to an .adi file,
 * which the panel fetches and shows as rows. Double-clicking a row asks GeteQSL.cfm for a card
 * page and then its picture. Other tests cover overload retries, refused links, marking log QSOs
 * as confirmed, and the query and address helpers.
 */
#include "app/main_window.h"
#include "exchange/callbooks/connecting_window.h"
#include "exchange/eqsl/eqsl_account_window.h"
#include "exchange/eqsl/eqsl_card_window.h"
#include "exchange/eqsl/eqsl_inbox.h"
#include "exchange/eqsl/eqsl_panel_window.h"
#include "platform/secrets/memory_secret_store.h"
#include "platform/string_grid.h"
#include "support/exchange_fixture.h"
#include "support/https_stand_in.h"
#include "support/qt_printers.h"

#include <QCheckBox>
#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <atomic>

namespace {

// Shown both for a request that times out and for a link the panel refuses to follow.
const QString kTimeOut = QString::fromUtf8(
    "Error recibiendo desde eQSL, compruebe su conexión a Internet o inténtelo más tarde...");

QByteArray picture(const char *format)
{
    // A 40×25 image, encoded in the given format. The saved card is compared byte for byte with
    // picture("PNG").
    QImage image(40, 25, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The panel of an account saved in "Acceso a eQSL", the service answered by the stand-in.
class EqslPanelTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        qputenv("KJZ_CA_FILE", HttpsStandIn::caFile().toUtf8());
        setSecretStore(std::make_unique<MemorySecretStore>());
        ExchangeTest::SetUp();
        Form1->grabakey("", "UrlEqsl", service.baseUrl());
        Form25->Edit1->setText("EA8ZZ");
        // The '&' checks that the password reaches the service encoded: the first test reads it
        // back as "p&ss".
        Form25->Edit2->setText("p&ss");
        QTest::mouseClick(Form25->SpeedButton2, Qt::LeftButton);
        service.setResponder([this](const HttpsStandIn::Request &r) { return answer(r); });
        // Shortens the pause between overload retries, so seven attempts finish within the waits.
        Form26->retryPauseMs = 10;
    }
    void TearDown() override
    {
        ExchangeTest::TearDown();
        setSecretStore(nullptr);
        qunsetenv("KJZ_CA_FILE");
    }
    HttpsStandIn::Reply answer(const HttpsStandIn::Request &r)
    {
        HttpsStandIn::Reply out;
        out.contentType = "text/html";
        out.silent = silent;
        // Both box requests get the same page. Card pages are handed out in list order, and an
        // empty body follows once the list runs out.
        if (r.path == "/qslcard/DownloadInBox.cfm" || r.path == "/qslcard/downloadadif.cfm")
            out.body = boxPage;
        else if (r.path == "/downloadedfiles/inbox123.adi")
            out.body = fixtureBytes("exchange/eqsl/inbox.adi");
        else if (r.path == "/qslcard/GeteQSL.cfm")
            out.body = cardPages.isEmpty() ? QByteArray() : cardPages.takeFirst();
        else if (r.path.startsWith("/CFFileServlet/"))
            out.body = picture(r.path.endsWith("PNG") ? "PNG" : "JPG");
        return out;
    }
    // The tool button as the operator presses it; act runs on the shown panel once its box arrived.
    void abrePanel(const std::function<void()> &act)
    {
        // Runs when the panel opens modally: it shows the panel and waits for the first box load
        // to finish. It then runs act, closes the panel and returns 0 as the dialog result.
        dialogs->onModal([this, act](QWidget *w) {
            QSignalSpy done(Form26, &TForm26::terminado);
            w->show();
            done.wait(15000);
            act();
            w->close();
            return 0;
        });
        clic(Form1->SpeedButton6);
    }
    void elige(int box)
    {
        QSignalSpy done(Form26, &TForm26::terminado);
        Form26->ComboBox2->setCurrentIndex(box);
        // setCurrentIndex does not emit activated, which is the signal that starts a box load, so
        // it is emitted by hand.
        emit Form26->ComboBox2->activated(box);
        done.wait(15000);
    }
    QList<QStringList> filasPanel() const
    {
        QList<QStringList> out;
        const GridModel *g = Form26->StringGrid1->Model();
        // Stops one short of RowCount to leave out the grid's spare last row.
        for (int r = 0; r < g->RowCount() - 1; ++r)
            out << g->Rows(r);
        return out;
    }
    void dobleClic(int row)
    {
        Form26->StringGrid1->SetRow(row);
        emit Form26->StringGrid1->DblClick();
    }
    int peticiones(const QString &path) const
    {
        int n = 0;
        for (const auto &r : service.requests())
            n += r.path == path;
        return n;
    }

    HttpsStandIn service;
    QByteArray boxPage = "<HTML><BODY>Your file is ready: <A HREF=\"downloadedfiles/inbox123.adi\">.ADI file</A>"
                         "</BODY></HTML>";
    QList<QByteArray> cardPages;
    std::atomic<bool> silent{false};
};

TEST_F(EqslPanelTest, TheInboxListsItsGoodRecordsNewestFirst)
{
    Form26->DateTimePicker1->setDate(QDate(2023, 3, 5));
    QList<QStringList> rows;
    abrePanel([&] { rows = filasPanel(); });
    const auto requests = service.requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0].path, "/qslcard/DownloadInBox.cfm");
    // Dates are sent month first with encoded slashes. The upper limit is fixed at 12/31/2040, and
    // the default box asks for unconfirmed entries only.
    EXPECT_TRUE(requests[0].query.contains("LimitDateLo=03%2F05%2F2023")) << requests[0].query.toStdString();
    EXPECT_TRUE(requests[0].query.contains("LimitDateHi=12%2F31%2F2040"));
    EXPECT_TRUE(requests[0].query.endsWith("&UnconfirmedOnly=1"));
    EXPECT_EQ(requests[0].queryValue("Password"), "p&ss");
    EXPECT_EQ(Form26->Label2->text(), "EA8ZZ");
    // Rows come out newest first. A record with no usable date shows as "0000/00/00 00:00" and
    // sorts last.
    EXPECT_EQ(rows, (QList<QStringList>{
                        {"EA1AAA", "2024/03/05 14:07", "20M", "SSB", "59/57", "HOLA!"},
                        {"DL1ZZ", "2024/02/01 00:00", "15M", "SSB", "59/59", ""},
                        {"ON4ZZ", "2024/01/10 09:05", "40M", "MFSK", "59/59", ""},
                        {"I2ZZZ", "2023/12/24 00:00", "", "SSB", "59/59", ""},
                        {"F4ZZZ", "0000/00/00 00:00", "10M", "SSB", "59/59", ""},
                    }));
    EXPECT_FALSE(Form43->isVisible());
    // Button1 stays disabled in this box, while the Confirmadas box enables it.
    EXPECT_FALSE(Form26->Button1->isEnabled());
}

TEST_F(EqslPanelTest, ColumnsAndTheirCaptionsFitWhatTheyShow)
{
    Form26->DateTimePicker1->setDate(QDate(2023, 3, 5));
    abrePanel([] {
        TStringGrid *grid = Form26->StringGrid1;
        const QAbstractItemView *view = grid;
        ASSERT_EQ(grid->Cells(1, 0), "2024/03/05 14:07");
        const char *captions[] = {"Distintivo", "Fecha/Hora", "Banda", "Modo", "RST Rc./En.", "Comentarios"};
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(captions[c]);
            // Each column is at least as wide as its content, and each caption label matches its
            // column's width and fits its own text.
            EXPECT_GE(grid->columnWidth(c), view->sizeHintForColumn(c));
            QLabel *caption = nullptr;
            for (QLabel *l : Form26->findChildren<QLabel *>())
                if (l->text() == QString::fromUtf8(captions[c]))
                    caption = l;
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->width(), grid->columnWidth(c));
            EXPECT_GE(caption->width(), caption->sizeHint().width());
        }
    });
}

TEST_F(EqslPanelTest, AWrongPasswordClosesThePanelAndAReopenedOneStaysOpen)
{
    // A login error page closes the panel with the credentials message. Opening it again with a
    // good page shows all five rows.
    boxPage = "<HTML>Error: No such Username/Password found</HTML>";
    bool openAfter = true;
    abrePanel([&] { openAfter = Form26->isVisible(); });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(dialogs->texts(), QStringList{QString::fromUtf8("Error recibiendo desde eQSL.\nComprueba usuario y contraseña...")});
    boxPage = "<HTML><A HREF=\"downloadedfiles/inbox123.adi\">.ADI file</A></HTML>";
    int rows = 0;
    abrePanel([&] {
        openAfter = Form26->isVisible();
        rows = int(filasPanel().size());
    });
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(rows, 5);
}

TEST_F(EqslPanelTest, NoEntriesSaysSoAndTheTimeOutEndsARequest)
{
    QList<QStringList> before, after;
    abrePanel([&] {
        before = filasPanel();
        // In the Salida box, a no-entries page leaves the rows from the previous box in place.
        boxPage = "<HTML><H3>You have no log entries</H3></HTML>";
        elige(int(eqsl::Box::Salida));
        after = filasPanel();
        EXPECT_EQ(Form26->Timer1->interval(), 120000);
        // No answer: the time-out (shortened here) ends the request.
        silent = true;
        // The default time-out is 120000 ms. Cutting it to 300 ms with silent replies ends the
        // request with kTimeOut under the title "ERROR eQSL" and hides the progress windows.
        Form26->Timer1->setInterval(300);
        dialogs->clear();
        elige(int(eqsl::Box::Entrada));
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(dialogs->texts(), QStringList{kTimeOut});
    EXPECT_EQ(dialogs->requests().back().title, "ERROR eQSL");
    EXPECT_FALSE(Form43->isVisible());
    EXPECT_FALSE(Form26->Label14->isVisible());
    EXPECT_GE(peticiones("/qslcard/downloadadif.cfm"), 1);
}

TEST_F(EqslPanelTest, CardsArriveAsPicturesInPngAndJpg)
{
    // The first card page links a PNG and the second a JPG, and each double-click uses the next
    // page.
    cardPages = {"<HTML><img src=\"/CFFileServlet/_cf_image/_cfimg1.PNG\" alt=\"\" width=\"528\"></HTML>",
                 "<HTML><img src=\"/CFFileServlet/_cf_image/_cfimg2.JPG\" alt=\"\" width=\"528\"></HTML>"};
    QList<QSize> shown;
    abrePanel([&] {
        elige(int(eqsl::Box::Confirmadas));
        EXPECT_TRUE(Form26->Button1->isEnabled());
        dialogs->onModal([this, &shown](QWidget *w) {
            auto *viewer = static_cast<TForm27 *>(w);
            shown << viewer->Image1->pixmap().size();
            // The viewer's own menu keeps the card as it came.
            dialogs->answerPath(homePath("tarjeta.png"));
            viewer->GuardarImagen1Click();
            viewer->close();
            EXPECT_TRUE(viewer->Image1->pixmap().isNull());
            return 0;
        });
        dialogs->onModal([&shown](QWidget *w) {
            shown << static_cast<TForm27 *>(w)->Image1->pixmap().size();
            return 0;
        });
        for (int i = 0; i < 2; ++i) {
            QSignalSpy done(Form26, &TForm26::terminado);
            dobleClic(0);
            ASSERT_TRUE(done.wait(15000));
        }
        // The spare last row asks for nothing.
        dobleClic(Form26->StringGrid1->RowCount() - 1);
    });
    EXPECT_EQ(shown, (QList<QSize>{QSize(40, 25), QSize(40, 25)}));
    QFile saved(homePath("tarjeta.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), picture("PNG"));
    EXPECT_EQ(peticiones("/qslcard/GeteQSL.cfm"), 2);
    const auto card = service.requests();
    for (const auto &r : card)
        if (r.path == "/qslcard/GeteQSL.cfm") {
            EXPECT_EQ(r.queryValue("CallsignFrom"), "EA1AAA");
            // The card request sends the row's date and time split into year, month, day, hour and
            // minute, together with its band and mode.
            EXPECT_TRUE(r.query.contains("&QSOYear=2024&QSOMonth=03&QSODay=05&QSOHour=14&QSOMinute=07&QSOBand=20M"
                                         "&QSOMode=SSB"));
        }
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(EqslPanelTest, CardErrorsAndOverloadRetries)
{
    struct Case
    {
        QList<QByteArray> pages;
        int requests;
        QString text;
        QString title;
    };
    const Case cases[] = {
        {QList<QByteArray>(7, "Overload, try later"), 7,
         QString::fromUtf8("Error recibiendo desde eQSL, sobrecarga del servidor remoto, inténtelo más tarde..."),
         "ERROR eQSL"},
        {{"Overload", "Overload", "Error: I cannot find that log entry"}, 3,
         "Error desde eQSL, no se ha podido encontrar la entrada...", "ERROR eQSL"},
        {{"Error: That QSO has been Rejected by the recipient"}, 1, "Este QSO no ha sido aceptado por el destinatario...",
         "INFO eQSL"},
        // A picture on another host is refused.
        {{"<img src=\"//otro.invalid/x.PNG\" alt=\"\">"}, 1, kTimeOut, "ERROR eQSL"},
    };
    abrePanel([&] {
        elige(int(eqsl::Box::Confirmadas));
        for (const Case &c : cases) {
            const int before = peticiones("/qslcard/GeteQSL.cfm");
            cardPages = c.pages;
            dialogs->clear();
            QSignalSpy done(Form26, &TForm26::terminado);
            dobleClic(0);
            ASSERT_TRUE(done.wait(15000)) << c.text.toStdString();
            EXPECT_EQ(peticiones("/qslcard/GeteQSL.cfm") - before, c.requests) << c.text.toStdString();
            EXPECT_EQ(dialogs->texts(), QStringList{c.text});
            EXPECT_EQ(dialogs->requests().back().title, c.title);
            EXPECT_FALSE(Form43->isVisible());
        }
    });
}

TEST_F(EqslPanelTest, ALinkToAnotherPlaceIsNotFollowed)
{
    // A link that climbs out of downloadedfiles is not followed: only the box page is requested,
    // followed by the time-out message.
    boxPage = "<A HREF=\"downloadedfiles/../../x/inbox123.adi\">.ADI file</A>";
    abrePanel([] {});
    EXPECT_EQ(dialogs->texts(), QStringList{kTimeOut});
    EXPECT_EQ(peticiones("/downloadedfiles/inbox123.adi"), 0);
    EXPECT_EQ(service.requests().size(), 1);

    const QString root = "https://www.eqsl.cc";
    // Relative and root paths are joined to the root. Protocol-relative, absolute, plain-http and
    // climbing paths, and an empty path, give an empty address. A path starting with "@" stays a
    // path on the root host.
    const std::pair<const char *, const char *> cases[] = {
        {"downloadedfiles/a.adi", "https://www.eqsl.cc/downloadedfiles/a.adi"},
        {"/CFFileServlet/_cf_image/x.PNG", "https://www.eqsl.cc/CFFileServlet/_cf_image/x.PNG"},
        {"//evil.example/x.PNG", ""},
        {"https://evil.example/x.PNG", ""},
        {"http://www.eqsl.cc/x.PNG", ""},
        {"/a/../../x.PNG", ""},
        {"@evil.example/x.PNG", "https://www.eqsl.cc/@evil.example/x.PNG"},
        {"", ""},
    };
    for (const auto &[path, url] : cases)
        EXPECT_EQ(eqsl::pageAddress(root, path), url) << path;
}

TEST_F(EqslPanelTest, MarkingReceivedCardsInTheLog)
{
    GridModel *log = Form1->StringGrid1->Model();
    const QList<QStringList> qsos = {
        {"00001", "EA1AAA", "14:07", "2024/03/05", "20M", "SSB"},
        {"00002", "ON4ZZ", "09:05", "2024/01/10", "40M", "FT4"},
        {"00003", "DL1ZZ", "00:00", "2024/02/01", "15M", "CW"},
    };
    for (const QStringList &q : qsos) {
        const int r = log->RowCount() - 1;
        log->InsertRow(r);
        QStringList cells = q;
        // Pads each QSO to 30 cells, so column 18 exists and holds "N".
        while (cells.size() < 30)
            cells << QString();
        cells[18] = "N";
        log->SetRowCells(r, cells);
    }
    abrePanel([&] {
        elige(int(eqsl::Box::Confirmadas));
        // The MFSK card does not mark the FT4 QSO one by one.
        Form26->StringGrid1->SetRow(2);
        Form26->MarcarRecibida1->trigger();
        Form26->StringGrid1->SetRow(0);
        Form26->MarcarRecibida1->trigger();
        Form26->MarcarRecibida1->trigger();
        EXPECT_EQ(log->Cells(18, 2), "N");
        // All at once, it does; the QSO in another mode is left.
        clic(Form26->Button1);
    });
    EXPECT_EQ(dialogs->texts(),
              (QStringList{"No se ha podido localizar el QSO...",
                           "El QSO ha sido marcado como confirmado mediante eQSL...", "El QSO ya estaba confirmado...",
                           "Se han marcado 1 nuevos QSOs confirmados."}));
    EXPECT_EQ(log->Cells(18, 1), "Y");
    EXPECT_EQ(log->Cells(18, 2), "Y");
    EXPECT_EQ(log->Cells(18, 3), "N");
    // Saved at once.
    const QStringList grd = fileLines("logs/PRUEBA.grd");
    EXPECT_EQ(grd.count("Y"), 2);
}

TEST(EqslInbox, BoxQueriesEncodeEveryValue)
{
    // Reserved characters in the password are encoded, the dates are MM/DD/YYYY with %2F,
    // Confirmadas adds ConfirmedOnly=1, and Salida adds no filter.
    EXPECT_EQ(eqsl::boxQuery("EA8ZZ", "a&b=c", QDate(2023, 3, 5), QDate(2040, 12, 31), eqsl::Box::Confirmadas),
              "?UserName=EA8ZZ&Password=a%26b%3Dc&LimitDateLo=03%2F05%2F2023&LimitDateHi=12%2F31%2F2040"
              "&ConfirmedOnly=1");
    EXPECT_EQ(eqsl::boxQuery("EA8ZZ", "x", QDate(2023, 3, 5), QDate(2023, 3, 6), eqsl::Box::Salida),
              "?UserName=EA8ZZ&Password=x&LimitDateLo=03%2F05%2F2023&LimitDateHi=03%2F06%2F2023");
    // A card whose date is incomplete gives no query, and a record holding only a call gives no
    // rows.
    EXPECT_TRUE(eqsl::cardQuery("u", "p", {"EA1AAA", "0000/00/", "20M", "SSB"}).isEmpty());
    EXPECT_TRUE(eqsl::boxRecords("<CALL:3>ABC<EOR>").isEmpty());
}

} // namespace

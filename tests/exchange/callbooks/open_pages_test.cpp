/*
 * Checks the entry panel's SpeedButton10 and the log grid's menu items, which open a call's page
 * on QRZ.com, HamQTH or the configured MyeQSL address. A UrlRecorder for "https" collects each
 * opened address instead of a browser. The recorded addresses show the call upper-cased and "/"
 * encoded as %2F.
 */
#include "app/main_window.h"
#include "exchange/callbooks/call_pages.h"
#include "platform/paths.h"
#include "platform/status_bar.h"
#include "platform/string_grid.h"
#include "support/exchange_fixture.h"
#include "support/qt_printers.h"
#include "support/url_recorder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

namespace {

// An open log book whose pages open in a recorder instead of the browser.
class OpenPagesTest : public ExchangeTest
{
protected:
    void typeCall(const QString &call)
    {
        Form1->Edit1->clear();
        QTest::keyClicks(Form1->Edit1, call);
    }
    // Writes UrlWebMyeQSL into config.ini. Until this runs, MyeQSL pages have no address to open.
    void setMyEqslAddress() { Form1->grabakey(programPath("config.ini"), "UrlWebMyeQSL", "https://myeqsl.example.org"); }
    UrlRecorder browser{"https"};
};

TEST_F(OpenPagesTest, EntryPanelButtonOpensQrzComOrMyEqslOn11M)
{
    typeCall("ea8/on4zz");
    clic(Form1->SpeedButton10);
    typeCall("EA8ZZ");
    clic(Form1->SpeedButton10);
    EXPECT_EQ(browser.opened(), (QStringList{"https://www.qrz.com/db/EA8%2FON4ZZ", "https://www.qrz.com/db/EA8ZZ"}));

    // On the 11M band the button opens MyeQSL instead of QRZ.com. With no address configured
    // nothing opens, the count stays 2, and panel 5 shows the missing-address text.
    Form1->ComboBox1->setCurrentText("11M");
    typeCall("14AT001");
    clic(Form1->SpeedButton10);
    EXPECT_EQ(browser.opened().size(), 2);
    EXPECT_EQ(Form1->StatusBar1->Panel(5), noMyEqslAddressText());

    setMyEqslAddress();
    clic(Form1->SpeedButton10);
    EXPECT_EQ(browser.opened().value(2), "https://myeqsl.example.org/qrzinfo.php?call=14AT001");
}

// Row 1 holds a QSO with serial and call, and row 2 is the log's marker row ">>". Each of the
// three menu items opens its own service's page for the selected row.
TEST_F(OpenPagesTest, GridItemsOpenTheSelectedQsosPages)
{
    TStringGrid *g = Form1->StringGrid1;
    g->SetRowCount(3);
    g->SetCells(0, 1, "00001");
    g->SetCells(1, 1, "EA8/ON4ZZ");
    g->SetCells(0, 2, ">>");
    g->SetRow(1);
    setMyEqslAddress();
    Form1->QRZcom1->trigger();
    Form1->HamQTHcom1->trigger();
    Form1->VerenMyeQSL1->trigger();
    EXPECT_EQ(browser.opened(), (QStringList{"https://www.qrz.com/db/EA8%2FON4ZZ", "https://www.hamqth.com/EA8%2FON4ZZ",
                                             "https://myeqsl.example.org/qrzinfo.php?call=EA8%2FON4ZZ"}));
    // The empty last row is no QSO.
    g->SetRow(2);
    Form1->QRZcom1->trigger();
    EXPECT_EQ(browser.opened().size(), 3);
}

} // namespace

#include "exchange/callbooks/call_pages.h"
#include "support/app_fixture.h"
#include "support/qt_printers.h"

namespace {

// A program folder of its own for the settings.
using CallPagesTest = HomeFixture;

QString page(CallPage p, const QString &call)
{
    return callPageUrl(p, call).toString(QUrl::FullyEncoded);
}

TEST_F(CallPagesTest, CallsAreEncodedIntoTheServicesPages)
{
    EXPECT_EQ(page(CallPage::Qrz, "EA8ZZ"), "https://www.qrz.com/db/EA8ZZ");
    EXPECT_EQ(page(CallPage::Qrz, "EA8/ON4ZZ"), "https://www.qrz.com/db/EA8%2FON4ZZ");
    EXPECT_EQ(page(CallPage::HamQth, "EA8/ON4ZZ"), "https://www.hamqth.com/EA8%2FON4ZZ");
    // MyeQSL has no address until one is set, and nothing is opened.
    EXPECT_TRUE(callPageUrl(CallPage::MyEqsl, "14AT001").isEmpty());
    EXPECT_FALSE(openCallPage(CallPage::MyEqsl, "14AT001"));
    writeConfig({"UrlWebMyeQSL=https://myeqsl.example.org"});
    EXPECT_EQ(page(CallPage::MyEqsl, "14AT001&x=1"), "https://myeqsl.example.org/qrzinfo.php?call=14AT001%26x%3D1");
}

} // namespace

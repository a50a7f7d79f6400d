#include "app/main_window.h"
#include "platform/paths.h"
#include "support/app_fixture.h"
#include "support/qt_printers.h"

#include <QDir>

namespace {

const QString kNoAccess = "No se ha podido acceder al registro. Cierre y vuelva a abrir el programa...";

class SettingsAccessTest : public AppFixture
{
protected:
    SettingsAccessTest() { createLater = true; }
};

TEST_F(SettingsAccessTest, UnreadableSettingsAreToldOnceNotOncePerKey)
{
    // A folder where config.ini should be: no setting can be read.
    ASSERT_TRUE(QDir().mkpath(homePath("config.ini")));
    startProgram();
    EXPECT_EQ(startupTexts.count(kNoAccess), 1) << startupTexts.join(" | ").toStdString();
    EXPECT_EQ(Form1->leekey(programPath("config.ini"), "Callsign"), QString());
    EXPECT_EQ(dialogs->texts().count(kNoAccess), 0);

    // Once the settings are released at closing, a late read tells it again, once.
    Form1->releaseSettings();
    Form1->leekey(programPath("config.ini"), "LastBand");
    Form1->leekey(programPath("config.ini"), "LastFreq");
    EXPECT_EQ(dialogs->texts().count(kNoAccess), 1);
}

} // namespace

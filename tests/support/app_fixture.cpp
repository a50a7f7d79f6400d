#include "app_fixture.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "core/qso/qso_outlets.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/worker.h"

#include <QCoreApplication>

void HomeFixture::SetUp()
{
    ASSERT_TRUE(home.isValid());
    qputenv("KJZ_HOME", home.path().toUtf8());
    dialogs = std::make_unique<DialogScript>();
    installShippedFiles();
}

void HomeFixture::TearDown()
{
    Worker::waitForAll();
    dialogs.reset();
    qunsetenv("KJZ_HOME");
}

QString HomeFixture::homePath(const QString &relative) const
{
    return home.path() + '/' + relative;
}

void HomeFixture::writeConfig(const QStringList &keyValues)
{
    QStringList lines{"[section 1]"};
    lines << keyValues;
    ASSERT_TRUE(writeLines(homePath("config.ini"), lines));
}

void AppFixture::SetUp()
{
    HomeFixture::SetUp();
    if (!createLater)
        startProgram();
}

void AppFixture::TearDown()
{
    if (started) {
        Worker::waitForAll();
        destroyWindows();
        started = false;
    }
    qsoOutlets() = QsoOutlets{};
    rutagrd.clear();
    HomeFixture::TearDown();
}

void AppFixture::startProgram()
{
    createWindows();
    started = true;
    startupTexts = dialogs->texts();
    dialogs->clear();
}

void AppFixture::restartProgram()
{
    Worker::waitForAll();
    destroyWindows();
    startProgram();
}

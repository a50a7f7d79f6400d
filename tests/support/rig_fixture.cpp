#include "rig_fixture.h"

#include "app/main_window.h"
#include "platform/ini_file.h"
#include "platform/status_bar.h"
#include "radio/omnirig/rig_thread.h"
#include "radio/rig/ptt_choice_window.h"
#include "radio/rig/rig_panel.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

void RigPanelFixture::TearDown()
{
    AppFixture::TearDown();
    EXPECT_TRUE(RigThread::waitForAll(15000));
    server.reset();
}

void RigPanelFixture::chooseRig(int model, const QString &port)
{
    Form1->grabakey(QString(), "RigModel", QString::number(model));
    Form1->grabakey(QString(), "RigPort", port);
    Form1->grabakey(QString(), "Transceiver", "2");
    Form12->Button2Click();
}

void RigPanelFixture::chooseServer()
{
    server = std::make_unique<Rigctld>();
    ASSERT_TRUE(server->running());
    chooseRig(2, server->address());
}

bool RigPanelFixture::connectRig()
{
    QTest::mouseClick(Form1->SpeedButton5, Qt::LeftButton);
    const bool ok = QTest::qWaitFor([] { return Form13->conectado == 1 && Form13->Panel1->text() != "----"; }, 15000);
    if (!ok)
        ADD_FAILURE() << "status: " << Form1->StatusBar1->Panel(5).toStdString() << " conectado " << Form13->conectado;
    return ok;
}

QString RigPanelFixture::setting(const QString &key) const
{
    return IniFile(homePath("config.ini")).value(key);
}

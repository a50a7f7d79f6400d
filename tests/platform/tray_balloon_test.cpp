#include "platform/tray_icon.h"
#include "support/ports_fixture.h"
#include "support/qt_printers.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(TrayBalloon, ShowsTitleTextAndKindOnTheUserInterfaceThread)
{
    QStringList shown;
    TTrayIcon::setFallback([&](const QString &title, const QString &text) { shown << title + ": " + text; });
    muestraglobo(nullptr, "Aviso", "nada", 2, 10000);
    TTrayIcon icon;
    QThread *other = QThread::create([&] { muestraglobo(&icon, "Aviso", "Te has desconectado del MASTER...", 2, 10000); });
    other->start();
    other->wait();
    delete other;
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 2000));
    EXPECT_EQ(shown, QStringList({"Aviso: Te has desconectado del MASTER..."}));
    EXPECT_TRUE(icon.Visible());
    EXPECT_EQ(icon.BalloonFlags, 2);
    EXPECT_EQ(icon.BalloonTimeout, 10000);
    TTrayIcon::setFallback({});
}

} // namespace

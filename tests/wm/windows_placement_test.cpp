// Windows opened for the first time, with no position of their own, open where
// the user sees them beside the window that opened them: never over the main
// window's menu bar, and two windows opened together side by side.
#include "wm_fixture.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "platform/ini_file.h"

#include <QAction>
#include <QApplication>

namespace {

QString frameText(const QRect &r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame once the window manager framed and placed it: the X
// server shows it where the program last put it (a move after the window was
// mapped reaches the server a moment later).
QRect settledFrame(QWidget *window, const XView &x)
{
    const quint32 id = onGui([window] { return quint32(window->winId()); });
    QRect frame;
    waitUntil([&] {
        frame = x.frame(id);
        const auto [inner, outer] = onGui([window] { return std::pair(window->geometry(), window->frameGeometry()); });
        return frame != inner && frame == outer;
    });
    return frame;
}

int menuBottom()
{
    return onGui([] {
        const QWidget *menu = Form1->menuWidget();
        return menu->mapToGlobal(QPoint(0, menu->height())).y();
    });
}

void expectBelowTheMenu(const QRect &frame, const QString &what)
{
    if (frame.top() < menuBottom())
        throw UserError(QString("\"%1\" at %2 covers the main window's menu bar (it ends at row %3)")
                            .arg(what, frameText(frame))
                            .arg(menuBottom())
                            .toStdString());
}

} // namespace

class WindowsPlacement : public WmFixture
{
};

TEST_F(WindowsPlacement, FirstUseOpensOverOrBesideTheOpenerBelowTheMainMenu)
{
    openLogBook();
    // A 14 cm card: the designer and its preview fit side by side on the screen.
    cardAndQso(false, false);
    // No stored place for the cluster window.
    Form1->grabakey(QString(), "SpotLeft", "");
    Form1->grabakey(QString(), "SpotTop", "");

    EXPECT_EQ(act([] {
                  const XView x;
                  const QRect main = settledFrame(Form1, x);
                  const QString alone[] = {QString::fromUtf8("DX Clúster"),
                                           QString::fromUtf8("Panel de Control de Promoción de la Radio")};
                  QAction *items[] = {Form1->DXSpiderCluster1, Form1->Control1};
                  for (int i = 0; i < 2; ++i) {
                      // The menu is the main window's: it is the active window when the item is chosen.
                      onGui([] { Form1->activateWindow(); });
                      if (!waitUntil([] { return onGui([] { return QApplication::activeWindow() == Form1; }); }))
                          throw UserError("the main window does not become the active window");
                      choose(items[i]);
                      const QRect frame = settledFrame(waitForWindow(alone[i]), x);
                      expectBelowTheMenu(frame, alone[i]);
                      if (std::abs(frame.center().x() - main.center().x()) > 2)
                          throw UserError(QString("\"%1\" at %2 is not centred over the main window at %3")
                                              .arg(alone[i], frameText(frame), frameText(main))
                                              .toStdString());
                  }

                  choose(Form1->ConfirmarPrintQSL1);
                  const QString designerTitle = QString::fromUtf8("Configuración PrintQSL");
                  const QRect designer = settledFrame(waitForWindow(designerTitle), x);
                  const QRect preview = settledFrame(waitForWindow("Vista Previa PrintQSL"), x);
                  expectBelowTheMenu(designer, designerTitle);
                  expectBelowTheMenu(preview, "Vista Previa PrintQSL");
                  if (designer.intersects(preview))
                      throw UserError(QString("the designer at %1 and its preview at %2 cover each other")
                                          .arg(frameText(designer), frameText(preview))
                                          .toStdString());
              }),
              "");
}

TEST_F(WindowsPlacement, AMainWindowStoredOffTheScreenComesBackWholeOnIt)
{
    const QPoint stored[] = {{3000, -500}, {-3000, 3000}, {1200, 700}};
    for (const QPoint &at : stored) {
        destroyWindows();
        IniFile config(home.path() + "/config.ini");
        for (const auto &[key, value] : {std::pair("Left", at.x()), {"Top", at.y()}, {"Width", 1000}, {"Height", 600}})
            ASSERT_TRUE(config.setValue(key, QString::number(value)));
        createWindows();
        Form1->show();
        EXPECT_EQ(act([] {
                      const XView x;
                      const QRect frame = settledFrame(waitForWindow(Form1->windowTitle()), x);
                      if (!QRect(0, 0, 1280, 800).contains(frame))
                          throw UserError(QString("the main window's frame at %1 is not whole on the screen")
                                              .arg(frameText(frame))
                                              .toStdString());
                  }),
                  "")
            << at.x() << "," << at.y();
    }
}

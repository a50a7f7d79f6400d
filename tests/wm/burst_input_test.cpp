// While a burst of records from another program is logged, the operator's key
// or click is taken between two records, long before the burst ends, and the
// records are all logged, each once, in order.
#include "wm_fixture.h"
#include "support/free_port.h"

#include "app/main_window.h"
#include "exchange/ports/received_texts.h"
#include "platform/paths.h"
#include "platform/string_grid.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QUdpSocket>

namespace {

QString callOf(int i)
{
    return "EA" + QString::number(i % 9 + 1) + "R" + QString::number(i);
}

QByteArray recordOf(int i)
{
    const QByteArray call = callOf(i).toLatin1();
    return "<call:" + QByteArray::number(call.size()) + ">" + call
           + " <band:3>20m <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20240305 <time_on:6>101530 "
             "<freq:9>14.075580 <EOR>";
}

// What the program had done when the menu opened.
struct AtOpening
{
    bool opened = false;
    int waiting = 0;
};

struct UserAct
{
    const char *name;
    std::function<void()> open;
};

const UserAct kActs[] = {
    {"Alt+H", [] { key("alt+h"); }},
    {"a click on the menu",
     [] {
         const QPoint at = onGui([] {
             QMenuBar *bar = Form1->menuBar();
             return bar->mapToGlobal(bar->actionGeometry(Form1->Herramientas1->menuAction()).center());
         });
         xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
     }},
};

} // namespace

class BurstInput : public WmFixture
{
};

TEST_F(BurstInput, AKeyOrClickDuringABurstIsTakenBeforeItEnds)
{
    const quint16 port = freePort();
    qputenv("KJZ_PORT_UDP_IN", QByteArray::number(port));
    qputenv("KJZ_PORT_API", QByteArray::number(freePort()));
    AtOpening at;
    // A log book open with the program ports on.
    QDir().mkpath(programPath("logs"));
    rutagrd = programPath("logs/RAFAGA.grd");
    Form1->Panel3->setEnabled(true);
    Form1->PermitirQSOExterno1->setEnabled(true);
    Form1->PermitirQSOExterno1->trigger();
    qunsetenv("KJZ_PORT_UDP_IN");
    qunsetenv("KJZ_PORT_API");
    ASSERT_TRUE(Form1->PermitirQSOExterno1->isChecked());
    const QMetaObject::Connection watch =
        QObject::connect(Form1->Herramientas1, &QMenu::aboutToShow, Form1->Herramientas1, [&at] {
            at.opened = true;
            at.waiting = ReceivedTexts::waiting();
        });
    int sent = 0;
    for (const UserAct &act : kActs) {
        at = AtOpening{};
        const QString error = this->act([&] {
            bringForward(Form1);
            QUdpSocket udp;
            // Records keep coming faster than they are logged, until the menu opens.
            const auto topUp = [&] {
                for (int k = 0; k < 10 && onGui([] { return ReceivedTexts::waiting(); }) < 300; ++k)
                    for (int i = 0; i < 100; ++i)
                        udp.writeDatagram(recordOf(sent++), QHostAddress::LocalHost, port);
            };
            const auto underWay = [&] {
                topUp();
                return onGui([] { return ReceivedTexts::waiting() > 0 && Form1->StringGrid1->RowCount() > 2; });
            };
            if (!waitUntil(underWay, 20000))
                throw UserError("the records are not logged");
            act.open();
            const auto opened = [&] {
                topUp();
                return onGui([&at] { return at.opened; });
            };
            if (!waitUntil(opened, 30000))
                throw UserError("the menu does not open");
            key("Escape");
            if (!waitFor([&] { return Form1->StringGrid1->RowCount() == sent + 2 && ReceivedTexts::waiting() == 0; },
                         60000))
                throw UserError("the burst is not logged whole");
        });
        EXPECT_EQ(error, "") << act.name;
        EXPECT_TRUE(at.opened) << act.name;
        EXPECT_GT(at.waiting, 0) << act.name << ": the menu opened only once the burst was logged";
    }
    QObject::disconnect(watch);
    QStringList calls;
    for (int r = 1; r < Form1->StringGrid1->RowCount() - 1; ++r)
        calls << Form1->StringGrid1->Cells(1, r);
    ASSERT_EQ(calls.size(), sent);
    for (int i = 0; i < sent; ++i)
        ASSERT_EQ(calls[i], callOf(i)) << "row " << i + 1;
}

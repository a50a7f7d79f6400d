#include "platform/paint_gate.h"
#include "support/event_counter.h"
#include "support/on_screen.h"
#include "support/settle.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// The gate rests on two things Qt does: a window's widgets are painted when the
// window gets its update request, and a request held back leaves what is to be
// painted pending until the next one. While the gate is closed nothing of the
// window is painted, however often pending messages run; once it opens, what
// changed meanwhile is painted and the screen shows what a paint from nothing shows.
TEST(PaintGate, HoldsTheWindowsPaintsWhileClosedAndPaintsThemWhenItOpens)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *value = new QLabel("--");
    layout->addWidget(value);
    window.resize(200, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    PaintGate gate(&window);
    QSignalSpy painting(&gate, &PaintGate::painting);
    EventCounter paints(QEvent::Paint);
    value->installEventFilter(&paints);

    for (const char *call : {"EA1AA", "DL1BB"}) {
        SCOPED_TRACE(call);
        paints.count = 0;
        gate.close();
        value->setText(call);
        settle();
        EXPECT_EQ(paints.count, 0);
        gate.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000));
        settle();
        EXPECT_TRUE(onScreen(window) == window.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_GE(painting.count(), 2);
}

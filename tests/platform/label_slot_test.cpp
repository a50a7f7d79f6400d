#include "platform/fixed_label.h"
#include "platform/label_slot.h"
#include "support/event_counter.h"
#include "support/settle.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A panel of values as the program lays them out: a plain label, a fixed-width
// one and one as wide as its column, each beside a caption, in slots or not.
struct Panel
{
    QWidget window;
    QList<QLabel *> values;

    explicit Panel(bool slotted)
    {
        auto *grid = new QGridLayout(&window);
        values = {new QLabel("--"), new TFixedLabel("--", 60), new TFixedLabel("--")};
        values[1]->setFrameShape(QFrame::StyledPanel);
        for (int i = 0; i < values.size(); ++i) {
            grid->addWidget(new QLabel("Caption:"), i, 0);
            grid->addWidget(slotted ? static_cast<QWidget *>(new LabelSlot(values[i])) : values[i], i, 1);
        }
        grid->addWidget(new QLabel("the widest caption of them all"), values.size(), 0, 1, 2);
        window.move(0, 0);
        window.show();
        settle();
    }

    QRect placeOf(int i) const { return QRect(values[i]->mapTo(&window, QPoint()), values[i]->size()); }
};

} // namespace

// Whatever happens to the values, the panel with slots looks as the one without.
TEST(LabelSlot, ThePanelLooksAsWithoutSlots)
{
    Panel bare(false), slotted(true);
    const std::pair<const char *, std::function<void(Panel &)>> steps[] = {
        {"counts", [](Panel &p) { for (QLabel *l : p.values) l->setText("100000"); }},
        {"a count one more", [](Panel &p) { for (QLabel *l : p.values) l->setText("100001"); }},
        {"words", [](Panel &p) { for (QLabel *l : p.values) l->setText("Federal Republic of Germany"); }},
        {"back to no value", [](Panel &p) { for (QLabel *l : p.values) l->setText("--"); }},
        {"empty", [](Panel &p) { for (QLabel *l : p.values) l->setText(QString()); }},
        {"a script from another font", [](Panel &p) { for (QLabel *l : p.values) l->setText("日本 ქართული"); }},
        {"a larger font", [](Panel &p) {
             QFont f = p.window.font();
             f.setPointSize(f.pointSize() + 6);
             for (QLabel *l : p.values) l->setFont(f);
         }},
        {"a wider fixed label", [](Panel &p) {
             p.values[1]->setFixedWidth(140);
             if (auto *slot = dynamic_cast<LabelSlot *>(p.values[1]->parentWidget()))
                 slot->follow();
         }},
        {"a value hidden", [](Panel &p) { p.values[0]->hide(); }},
        {"a value hidden with its window", [](Panel &p) {
             p.window.hide();
             p.values[1]->hide();
             p.values[0]->show();
             p.window.show();
         }},
        {"new texts while hidden", [](Panel &p) {
             p.window.hide();
             for (QLabel *l : p.values) l->setText("a text set while the window was hidden");
             p.window.show();
         }},
    };
    const auto looksSame = [&] {
        if (slotted.window.size() != bare.window.size())
            return false;
        for (int i = 0; i < bare.values.size(); ++i)
            if (slotted.placeOf(i) != bare.placeOf(i))
                return false;
        return slotted.window.grab().toImage() == bare.window.grab().toImage();
    };
    for (const auto &[name, step] : steps) {
        step(bare);
        step(slotted);
        // A window manager sizes each window when it gets to it, the one with slots a layout round later.
        EXPECT_TRUE(QTest::qWaitFor(looksSame, 5000)) << name;
        EXPECT_EQ(slotted.window.size(), bare.window.size()) << name;
        for (int i = 0; i < bare.values.size(); ++i)
            EXPECT_EQ(slotted.placeOf(i), bare.placeOf(i)) << name << ", value " << i;
        EXPECT_EQ(slotted.window.grab().toImage(), bare.window.grab().toImage()) << name;
    }
}

// A new text of the same size shows without the window being laid out again.
TEST(LabelSlot, ASameSizedTextRepaintsTheLabelOnly)
{
    Panel panel(true);
    for (QLabel *l : panel.values)
        l->setText("100000");
    settle();
    const QImage before = panel.window.grab().toImage();
    EventCounter requests(QEvent::LayoutRequest);
    panel.window.installEventFilter(&requests);
    for (QLabel *l : panel.values)
        l->setText("100001");
    settle();
    EXPECT_EQ(requests.count, 0);
    EXPECT_NE(panel.window.grab().toImage(), before);
    for (QLabel *l : panel.values)
        l->setText("a text a good deal longer than a count");
    settle();
    EXPECT_GT(requests.count, 0) << "a longer text in the plain label lays the window out again";
}

// A value set while the window is hidden has its room as soon as the window shows again,
// before any event runs: a window manager would show it once cut short.
TEST(LabelSlot, AValueSetWhileHiddenHasItsRoomWhenShown)
{
    Panel bare(false), slotted(true);
    for (Panel *p : {&bare, &slotted}) {
        p->window.hide();
        p->values[0]->setText("a value set while the window was hidden");
        p->window.show();
    }
    EXPECT_EQ(slotted.placeOf(0), bare.placeOf(0));
    EXPECT_EQ(slotted.window.size(), bare.window.size());
}

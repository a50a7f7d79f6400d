#include "platform/fixed_label.h"
#include "support/on_screen.h"
#include "support/settle.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

// The text drawn follows the label's text, width and font at each paint, also
// when a text comes back that was drawn before in another width or font.
TEST(FixedLabel, CutsTheTextToItsWidthAndFont)
{
    const QString longText = "Federal Republic of Germany";
    TFixedLabel label("--", 60);
    label.show();
    const auto wholeAt = [&](const QString &text) { return label.widthFor(text); };

    EXPECT_EQ(label.shownText(), "--");
    label.setText(longText);
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026))) << label.shownText().toStdString();
    label.setText("--");
    EXPECT_EQ(label.shownText(), "--");

    label.setText(longText);
    label.setFixedWidth(wholeAt(longText));
    EXPECT_EQ(label.shownText(), longText);

    QFont larger = label.font();
    larger.setPointSize(larger.pointSize() * 2);
    label.setFont(larger);
    EXPECT_NE(label.shownText(), longText);
    EXPECT_EQ(label.shownText(),
              QFontMetrics(larger).elidedText(longText, Qt::ElideRight, label.contentsRect().width()));
}

namespace {
// The label as the style draws its text.
class StyleDrawnLabel : public TFixedLabel
{
public:
    using TFixedLabel::TFixedLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                              palette(), isEnabled(), shownText(), foregroundRole());
    }
};
} // namespace

// Whatever the text, font and size, the label draws the pixels the style draws,
// also when a text is drawn again.
TEST(FixedLabel, DrawsItsTextAsTheStyleDoes)
{
    const QString texts[] = {"--", "F", "Federal Republic of Germany", "日本 ქართული", "EA1/DL0ABC",
                             "a & b", "ÅÉÇgjq", "two\nlines", "tab\there", QString()};
    QFont bold;
    bold.setBold(true);
    QFont large;
    large.setPointSize(large.pointSize() + 5);
    QFont underlined;
    underlined.setUnderline(true);
    // Sizes whose line height is not a whole number of pixels: centred, the line may fall between two.
    QFont small, medium;
    small.setPointSize(7);
    medium.setPointSize(13);
    const QFont fonts[] = {QFont(), bold, large, underlined, small, medium};
    const QSize sizes[] = {{80, 18}, {80, 23}, {120, 10}, {200, 31}};
    for (const QFont &font : fonts) {
        for (const QSize &size : sizes) {
            for (bool framed : {false, true}) {
                TFixedLabel label("--", size.width());
                StyleDrawnLabel reference("--", size.width());
                for (TFixedLabel *l : {&label, static_cast<TFixedLabel *>(&reference)}) {
                    l->setFont(font);
                    l->setFixedHeight(size.height());
                    l->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
                }
                for (int pass = 0; pass < 2; ++pass) {
                    for (const QString &text : texts) {
                        label.setText(text);
                        reference.setText(text);
                        EXPECT_EQ(label.grab().toImage(), reference.grab().toImage())
                            << text.toStdString() << ", " << font.toString().toStdString() << ", " << size.width()
                            << "x" << size.height() << (framed ? ", framed" : "") << ", pass " << pass;
                    }
                }
            }
        }
    }
}

namespace {
// A group of values as the QSO panel has them: captions, fixed-width values and
// one value as wide as its place, in a group box in a window.
template <class Label>
struct ValuesPanel
{
    QWidget window;
    QGroupBox *group = new QGroupBox("Contacto Actual");
    QList<TFixedLabel *> values;

    ValuesPanel()
    {
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        auto *outer = new QVBoxLayout(&window);
        outer->addWidget(group);
        auto *grid = new QGridLayout(group);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(QString("Valor %1:").arg(i)), i, 0);
            values << (i < 3 ? new Label("--", 70, group) : new Label("--", group));
            grid->addWidget(values.last(), i, 1);
        }
        window.resize(290, 170);
    }
    void setValues(const QString &base)
    {
        for (int i = 0; i < values.size(); ++i)
            values[i]->setText(base.isEmpty() ? "--" : base + QString::number(i));
    }
};

// What the screen shows once two pictures in a row agree.
QImage steadyOnScreen(QWidget &window)
{
    QImage last;
    QTest::qWaitFor([&] {
        settle();
        QImage now = onScreen(window);
        return std::exchange(last, now) == now;
    }, 5000);
    return last;
}
} // namespace

// Whatever changes behind the values, and whatever values follow, the screen
// shows what labels drawn by the style show, at any scale factor.
TEST(FixedLabel, TheScreenShowsWhatStyleDrawnLabelsShow)
{
    ValuesPanel<TFixedLabel> subject;
    ValuesPanel<StyleDrawnLabel> reference;
    // Side by side, both whole on a 1280 x 800 screen at twice the scale, as a
    // window on top of the other would show in its picture.
    subject.window.move(8, 30);
    reference.window.move(324, 30);
    subject.window.show();
    reference.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&subject.window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference.window));
    settle();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(37, 37, 38));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    // Behind the values, a pattern across the window: not one colour.
    QImage tile(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixel(x, y, qRgb(37 + 9 * x, 37 + 11 * y, 60 + 5 * (x + y)));
    QPalette patterned = dark;
    patterned.setBrush(QPalette::Window, QBrush(tile));
    QFont titleFont = subject.group->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);

    const std::pair<const char *, std::function<void(QWidget &, QGroupBox &)>> steps[] = {
        {"values", [](QWidget &, QGroupBox &) {}},
        {"another palette", [&](QWidget &w, QGroupBox &) { w.setPalette(dark); }},
        {"a patterned window", [&](QWidget &w, QGroupBox &) { w.setPalette(patterned); }},
        {"a plain window again", [&](QWidget &w, QGroupBox &) { w.setPalette(dark); }},
        {"group disabled", [](QWidget &, QGroupBox &g) { g.setEnabled(false); }},
        {"group enabled", [](QWidget &, QGroupBox &g) { g.setEnabled(true); }},
        {"window resized", [](QWidget &w, QGroupBox &) { w.resize(300, 210); }},
        {"larger title", [&](QWidget &, QGroupBox &g) { g.setFont(titleFont); }},
        {"hidden and shown", [](QWidget &w, QGroupBox &) {
             w.hide();
             w.show();
         }},
    };
    int n = 0;
    for (const auto &[name, step] : steps) {
        step(subject.window, *subject.group);
        step(reference.window, *reference.group);
        subject.setValues("EA" + QString::number(++n));
        reference.setValues("EA" + QString::number(n));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&subject.window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&reference.window));
        // A window manager exposes a window shown again when it likes: the pictures are taken once both stay as they are.
        EXPECT_EQ(steadyOnScreen(subject.window), steadyOnScreen(reference.window)) << name;
        for (const QString &value : {QString(), QString("K") + QString::number(n)}) {
            subject.setValues(value);
            reference.setValues(value);
            settle();
            EXPECT_EQ(onScreen(subject.window), onScreen(reference.window)) << name << ", then " << value.toStdString();
        }
    }
}

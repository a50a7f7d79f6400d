#include "platform/fixed_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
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
    const QFont fonts[] = {QFont(), bold, large, underlined};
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

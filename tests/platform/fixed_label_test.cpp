#include "platform/fixed_label.h"

#include <QFontMetrics>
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

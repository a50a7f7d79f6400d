#include "platform/memo.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void type(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST(Memo, LinesComeBackExactlyWhateverCharactersTheyHold)
{
    // A text box would turn the no-break space into a blank and break a line
    // at each of the other four.
    for (char16_t c : {u'\u00A0', u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
        SCOPED_TRACE(int(c));
        const QString odd = QString("JOSE") + QChar(c) + "LUIS";
        const QStringList lines{odd, "--", "", "3"};
        TMemo memo;
        memo.SetLines(lines);
        EXPECT_EQ(memo.Lines(), lines);
        EXPECT_EQ(memo.LineCount(), 4);
        memo.SetLine(3, "4");
        EXPECT_EQ(memo.Line(0), odd);
        EXPECT_EQ(memo.LineCount(), 4);
        EXPECT_EQ(memo.Line(3), "4");
    }
}

TEST(Memo, TypedTextBecomesTheLines)
{
    TMemo memo;
    memo.SetLines({"a"});
    memo.show();
    memo.moveCursor(QTextCursor::End);
    type(&memo, Qt::Key_B, "b");
    type(&memo, Qt::Key_Return, "\r");
    type(&memo, Qt::Key_C, "c");
    EXPECT_EQ(memo.Lines(), (QStringList{"ab", "c"}));
    memo.Clear();
    EXPECT_EQ(memo.LineCount(), 0);
}

} // namespace

#include "exchange/fields/command_fields.h"
#include "exchange/ports/command_framing.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QString logMessage(const QString &call)
{
    return "<COMMAND:3>Log " + adifField("parameters", adifField("CALL", call) + adifField("BAND", "20M") + "<EOR>");
}

QStringList frame(const QStringList &pieces)
{
    CommandFramer framer;
    QStringList out;
    for (const QString &p : pieces) {
        framer.append(p);
        while (const auto m = framer.next())
            out << *m;
    }
    return out;
}

TEST(CommandFraming, CutsWholeMessagesWhateverTheReads)
{
    const QString a = logMessage("EA1A"), b = logMessage("EA2B");
    const QString bare = "<COMMAND:11>DESCONECTAR<EOR>";
    const QStringList expected{a.trimmed(), b.trimmed()};
    EXPECT_EQ(frame({a + b}), expected) << "two in one read";
    EXPECT_EQ(frame({a.left(10), a.mid(10, 20), a.mid(30) + b}), expected) << "three pieces";
    QStringList bytes;
    for (QChar c : a + b)
        bytes << QString(c);
    EXPECT_EQ(frame(bytes), expected) << "byte by byte";
    EXPECT_EQ(frame({a + bare + b}), QStringList({a.trimmed(), bare, b.trimmed()})) << "bare DESCONECTAR";
    EXPECT_EQ(frame({"\r\njunk" + a}), QStringList({a.trimmed()})) << "text before a command";
    EXPECT_TRUE(frame({a.left(a.size() - 3)}).isEmpty()) << "unfinished";
}

TEST(CommandFraming, AcceptsWhatOtherProgramsWrite)
{
    // Lower case, no blank after the command, no blank after parameters.
    const QString lower = "<command:3>Log<parameters:18><call:4>EA1A <eor>";
    EXPECT_EQ(frame({lower + lower}), QStringList({lower, lower}));
    // A length counted in characters of UTF-8 text that arrives as single bytes
    // does not land on <EOR>: the message ends at the first <EOR>.
    const QString counted = QString::fromLatin1("<COMMAND:3>Log <parameters:24><NAME:4>Jos\xC3\xA9 <CALL:2>EA<EOR> ");
    EXPECT_EQ(frame({counted + lower}), QStringList({counted.trimmed(), lower}));
}

} // namespace

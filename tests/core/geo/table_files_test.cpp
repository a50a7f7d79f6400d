#include "core/geo/cb_divisions.h"
#include "core/geo/dx_cluster_list.h"
#include "core/geo/prefix_table.h"
#include "platform/text_decode.h"

#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace {

QByteArray utf16le(const QString &text)
{
    QByteArray out("\xFF\xFE");
    for (QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

QStringList linesOf(const QByteArray &bytes)
{
    return splitLines(decodeText(bytes));
}

TEST(TableFiles, PrefixFileInWindows1252WithCrLf)
{
    const PrefixTable t = PrefixTable::fromLines(
        linesOf("Espa\xF1" "a:14:37:EU:40.32:3.43:-1.0:EA:EA;\r\n\r\nCanarias:33:36:AF:28.32:15.85:0.0:EA8:EA8;\r\n"));
    EXPECT_EQ(t.table().RowCount(), 3);
    EXPECT_EQ(t.DatosPrefijo("EA1AA").datos.nombre, QString::fromUtf8("España"));
    EXPECT_EQ(t.DatosPrefijo("EA8AA").datos.nombre, "Canarias");
}

TEST(TableFiles, DivisionFileInUtf8WithLf)
{
    const DivisionTable d =
        DivisionTable::fromLines(linesOf("\xEF\xBB\xBF" "30,Espa\xC3\xB1" "a,EU,IN80\n14,France,EU,JN18"));
    EXPECT_EQ(d.table().RowCount(), 2);
    EXPECT_EQ(d.table().Cells(1, 0), QString::fromUtf8("España"));
    EXPECT_EQ(d.table().Cells(3, 1), "JN18");
}

TEST(TableFiles, ClusterFileInUtf16WithCr)
{
    const TextTable t = parseClusterList(linesOf(utf16le("DXFUN;dxfun.com;8000;\rVE7CC;dxc.ve7cc.net;23;\r")));
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Cells(0, 1), "VE7CC");
    EXPECT_EQ(t.Cells(2, 1), "23");
}

} // namespace

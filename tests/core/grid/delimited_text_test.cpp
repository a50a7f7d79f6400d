#include "core/grid/delimited_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PartirDelimitado, SplitsAtEveryDelimiterOnly)
{
    struct Case { QString text; QStringList pieces; };
    const Case cases[] = {
        {"EA1ABC;40M;SSB", {"EA1ABC", "40M", "SSB"}},
        {" a b ;\"c;d\"", {" a b ", "\"c", "d\""}},
        {"a;;b;", {"a", "", "b", ""}},
        {";", {"", ""}},
        {"sin", {"sin"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        QStringList list{"viejo"};
        PartirDelimitado(';', c.text, list);
        EXPECT_EQ(list, c.pieces) << c.text.toStdString();
    }
}

} // namespace

#include "exchange/fields/adif_values.h"

namespace {
bool digitsOnly(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

std::optional<QDate> readAdifDate(const QString &text)
{
    if (text.size() != 8 || !digitsOnly(text))
        return std::nullopt;
    const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> readAdifTime(const QString &text)
{
    if ((text.size() != 4 && text.size() != 6) || !digitsOnly(text))
        return std::nullopt;
    const QTime t(text.left(2).toInt(), text.mid(2, 2).toInt(), text.size() == 6 ? text.mid(4, 2).toInt() : 0);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

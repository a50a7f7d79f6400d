#include "radio/promotion/spelling.h"

#include <QHash>

namespace {

using Words = QHash<QChar, QString>;

Words common()
{
    Words w;
    const char *const digits[] = {"CERO", "UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
    for (int d = 0; d < 10; ++d)
        w.insert(QChar(u'0' + d), QString::fromLatin1(digits[d]));
    w.insert(QChar(u' '), QStringLiteral(" "));
    w.insert(QChar(u'Ñ'), QStringLiteral("ÑOÑO"));
    return w;
}

Words table(const char *const letters[26])
{
    Words w = common();
    for (int i = 0; i < 26; ++i)
        w.insert(QChar(u'A' + i), QString::fromUtf8(letters[i]));
    return w;
}

const Words &icao()
{
    static const char *const letters[26] = {
        "ALFA",  "BRAVO", "CHARLY", "DELTA",   "ECHO",  "FOSTROT", "GOLF",    "HOTEL",  "INDIA",
        "JULIET", "KILO", "LIMA",   "MIKE",    "NOVEMBER", "OSCAR", "PAPA",   "QUEBEC", "ROMEO",
        "SIERRA", "TANGO", "UNIFORM", "VICTOR", "WHISKY", "XRAY",   "YANKY",  "ZULU"};
    static const Words words = table(letters);
    return words;
}

const Words &colloquial()
{
    static const char *const letters[26] = {
        "ALFA",   "BRAVO", "CHARLY", "DELTA",    "ECO",   "FLORIDA", "GOLF",   "HOTEL",  "INDIA",
        "JAPÓN",  "KILO",  "LIMA",   "MAIK",     "NOVEMBER", "OSCAR", "PAPA",  "QUEBEC", "RADIO",
        "SIERRA", "TANGO", "UNIÓN",  "VICTORIA", "WISKI", "XILÓFONO", "YANKY", "ZULU"};
    static const Words words = table(letters);
    return words;
}

QString spell(const QString &text, const Words &words)
{
    QString out(QLatin1Char('"'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
        out += words.value(c);
        if (i + 1 < text.size())
            out += QLatin1Char(' ');
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

QString SpellICAO(const QString &text)
{
    return spell(text, icao());
}

QString SpellColloquial(const QString &text)
{
    return spell(text, colloquial());
}

QString ExpandPromoMacro(const QString &macro, const PromoSources &s)
{
    const auto deletrea = s.icao ? SpellICAO : SpellColloquial;
    QString out = macro;
    out.replace(QLatin1String("<MYCALL>"), deletrea(s.mycall), Qt::CaseInsensitive);
    out.replace(QLatin1String("<CALL>"), deletrea(s.call), Qt::CaseInsensitive);
    out.replace(QLatin1String("<OPERADOR>"), s.operador, Qt::CaseInsensitive);
    out.replace(QLatin1String("<NOMBRE>"), deletrea(s.operador), Qt::CaseInsensitive);
    out.replace(QLatin1String("<MIINDI>"), s.mycall, Qt::CaseInsensitive);
    out.replace(QLatin1String("<SUINDI>"), s.call, Qt::CaseInsensitive);
    return out;
}

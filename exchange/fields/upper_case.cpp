#include "exchange/fields/upper_case.h"

QString mayusculas(QStringView texto)
{
    QString out(texto.size(), Qt::Uninitialized);
    QChar *d = out.data();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = texto[i].unicode();
        if (u < 0x80) {
            *d++ = QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
            continue;
        }
        const bool par = QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(texto[i + 1].unicode());
        const char32_t letra = par ? QChar::surrogateToUcs4(u, texto[i + 1].unicode()) : char32_t(u);
        // One letter for one letter: the capital takes as many UTF-16 units as the letter.
        char32_t capital = QChar::toUpper(letra);
        // The capitals of "µ" and "ƒ" (Greek Mu, U+0191) are not in Windows-1252,
        // which the log's files and the LAN hold: there they would become "?".
        if (QChar::requiresSurrogates(capital) != par || letra == U'\u00B5' || letra == U'\u0192')
            capital = letra;
        if (par) {
            *d++ = QChar(QChar::highSurrogate(capital));
            *d++ = QChar(QChar::lowSurrogate(capital));
            ++i;
        } else {
            *d++ = QChar(char16_t(capital));
        }
    }
    return out;
}

#pragma once
#include <QString>

// A text spelled word by word for the promotion screen, within double quotes:
// each character's word, one blank between characters; a blank stands for
// itself and a character without a word gives nothing. Only a-z are put in
// upper case first.
QString SpellICAO(const QString &text);
QString SpellColloquial(const QString &text);

// What a promotion macro's tags are replaced with.
struct PromoSources
{
    QString mycall;    // the log book's station callsign
    QString call;      // the call in the entry panel
    QString operador;  // the operator in the entry panel
    bool icao = true;  // "Usar Código ICAO" ticked, else the colloquial words
};

// The macro with "<MYCALL>", "<CALL>", "<OPERADOR>", "<NOMBRE>", "<MIINDI>"
// and "<SUINDI>" replaced in that order, in any letter case.
QString ExpandPromoMacro(const QString &macro, const PromoSources &sources);

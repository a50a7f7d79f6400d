#pragma once
#include <QDateTime>
#include <QString>

// The values the value tags of a macro stand for; an empty value is empty text.
struct ValoresMacro
{
    QString miIndi;     // <MIINDI>
    QString indi;       // <INDI>
    QString senal;      // <SIGNAL>
    QString referencia; // <REFERENCIA>
    QString locator;    // <LOCATOR>
    QString miNombre;   // <MINOMBRE>
    QString frecuencia; // <FRECUENCIA>
    QString banda;      // <BANDA>
    QString version;    // <VERSION>
    QDateTime ahora;    // <FECHA>, <HORA> (local time)
    QString suNombre;   // <SUNOMBRE>
    QString numeral;    // <NUMERAL>
    QString inter;      // <INTER>
};

// Replaces the fifteen value tags, in their order, every occurrence in any letter case.
QString ExpandMacroTags(const QString &texto, const ValoresMacro &valores);

// A macro text with its control tags acted on.
struct MacroPreparada
{
    QString texto;      // control tags removed, value tags still there
    bool limpia = false; // <LIMPIA>: empty the contact fields first
    bool automatico = false; // <AUTO> in macro 1: repeat as automatic CQ
    bool tx = false;     // <TX>: start transmitting
    bool rx = false;     // <RX>: back to receive after the text
};

// Control tags are recognised in upper case and then removed in any case;
// "<AUTO>" is removed from every macro but the first, where it stands for "<RX>".
MacroPreparada preparaMacro(const QString &texto, bool macro1);

#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QPalette;

// The macro set file (.kqm): 48 lines; caption and text of each of the twelve
// macros in lines 2(k-1) and 2(k-1)+1, panel and font colour names in lines
// 24+2(k-1) and 25+2(k-1).
constexpr int kMacros = 12;
constexpr int kLineasMacros = 48;

// A memo's text as one file line: every line followed by "<BR>"; no lines,
// no text.
QString lineaDeMacro(const QString &texto);
// And back: "<BR>" in any letter case is a line break; a final break ends the
// last line without starting another.
QString macroDeLinea(const QString &linea);

struct MacroSet
{
    QStringList captions, textos, paneles, fuentes; // kMacros each
};
QStringList lineasDeMacros(const MacroSet &set);

// The sixteen basic colour names, in the order of the colour grid.
const QStringList &nombresColoresBasicos();
// The grid index of a colour name; any other text gives 0 (black).
int indiceColor(const QString &nombre);
// A colour name read as the platform reads it: a basic name, a system name
// ("clBtnFace", from the given palette), "$" and hexadecimal 0x00BBGGRR, or a
// decimal number of the same form.
std::optional<QColor> colorDeNombre(const QString &nombre, const QPalette &paleta);
// The basic name of the colour, else "$" and eight hexadecimal digits of 0x00BBGGRR.
QString nombreDeColor(const QColor &color);

// A colour written as 0xBBGGRR (red in the low byte).
QColor colorBgr(quint32 bgr);

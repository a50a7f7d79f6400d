/*
 * Converts between the macro editor's contents and the lines of a macro set file, and between
 * colour names and colours. A multi-line macro text is stored as one line with "<BR>" markers. A
 * colour name is looked up first among sixteen basic names, whose order is the colour grid's
 * index, then among extra names and palette-based system names, and last read as a number with red
 * in the low byte.
 */
#include "radio/digital/macro_set.h"

#include <QPalette>
#include <QRegularExpression>

#include <utility>

QString lineaDeMacro(const QString &texto)
{
    // An empty text gives an empty line rather than a lone "<BR>"; otherwise "A\nB" becomes
    // "A<BR>B<BR>".
    if (texto.isEmpty())
        return QString();
    QString linea;
    for (const QString &l : texto.split(u'\n'))
        linea += l + "<BR>";
    return linea;
}

QString macroDeLinea(const QString &linea)
{
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString texto = linea;
    texto.replace(br, QStringLiteral("\n"));
    // Removes the break left by the trailing "<BR>" that lineaDeMacro adds: "A<BR>B<BR>" gives
    // "A\nB\n" and then "A\nB".
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    return texto;
}

QStringList lineasDeMacros(const MacroSet &set)
{
    QStringList lineas;
    // QStringList::value returns an empty string past the end, so short or empty lists still give
    // exactly 48 lines: 24 caption and text lines, then 24 panel and font lines.
    for (int k = 0; k < kMacros; ++k)
        lineas << set.captions.value(k) << lineaDeMacro(set.textos.value(k));
    for (int k = 0; k < kMacros; ++k)
        lineas << set.paneles.value(k) << set.fuentes.value(k);
    return lineas;
}

namespace {
struct Basico
{
    const char *nombre;
    QRgb rgb;
};
// Each name's position here is its colour grid index; nombresColoresBasicos and indiceColor depend
// on this order.
constexpr Basico kBasicos[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000}, {"clOlive", 0x808000},
    {"clNavy", 0x000080},  {"clPurple", 0x800080}, {"clTeal", 0x008080},  {"clSilver", 0xC0C0C0},
    {"clGray", 0x808080},  {"clRed", 0xFF0000},    {"clLime", 0x00FF00},  {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF}, {"clWhite", 0xFFFFFF},
};

// The system colours, by the palette role of the active style that plays their part.
struct Sistema
{
    const char *nombre;
    QPalette::ColorGroup grupo;
    QPalette::ColorRole rol;
};
// Several names share one palette role, so different names can resolve to the same colour.
constexpr Sistema kSistema[] = {
    {"clScrollBar", QPalette::Active, QPalette::Button},
    {"clBackground", QPalette::Active, QPalette::Window},
    {"clActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clInactiveCaption", QPalette::Active, QPalette::Mid},
    {"clMenu", QPalette::Active, QPalette::Window},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowFrame", QPalette::Active, QPalette::Shadow},
    {"clMenuText", QPalette::Active, QPalette::WindowText},
    {"clWindowText", QPalette::Active, QPalette::Text},
    {"clCaptionText", QPalette::Active, QPalette::HighlightedText},
    {"clActiveBorder", QPalette::Active, QPalette::Window},
    {"clInactiveBorder", QPalette::Active, QPalette::Window},
    {"clAppWorkSpace", QPalette::Active, QPalette::Dark},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clInactiveCaptionText", QPalette::Inactive, QPalette::WindowText},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"cl3DDkShadow", QPalette::Active, QPalette::Shadow},
    {"cl3DLight", QPalette::Active, QPalette::Midlight},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
    {"clHotLight", QPalette::Active, QPalette::Link},
    {"clGradientActiveCaption", QPalette::Active, QPalette::Highlight},
    {"clGradientInactiveCaption", QPalette::Active, QPalette::Mid},
    {"clMenuHighlight", QPalette::Active, QPalette::Highlight},
    {"clMenuBar", QPalette::Active, QPalette::Window},
};

// The extra named colours of the platform.
constexpr Basico kOtros[] = {
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4}};

// Red sits in the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor deBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
} // namespace

const QStringList &nombresColoresBasicos()
{
    // Built once, on the first call, and reused after that.
    static const QStringList nombres = [] {
        QStringList l;
        for (const Basico &b : kBasicos)
            l << QString::fromLatin1(b.nombre);
        return l;
    }();
    return nombres;
}

int indiceColor(const QString &nombre)
{
    const int i = nombresColoresBasicos().indexOf(nombre);
    // An empty or unknown name falls back to index 0, the first basic colour.
    return i < 0 ? 0 : i;
}

std::optional<QColor> colorDeNombre(const QString &nombre, const QPalette &paleta)
{
    const QString n = nombre.trimmed();
    // Surrounding spaces are trimmed and names match in any letter case, so " CLRED" finds clRed.
    for (const Basico &b : kBasicos)
        if (n.compare(QLatin1String(b.nombre), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(b.rgb);
    for (const Basico &b : kOtros)
        if (n.compare(QLatin1String(b.nombre), Qt::CaseInsensitive) == 0)
            return QColor::fromRgb(b.rgb);
    for (const Sistema &s : kSistema)
        if (n.compare(QLatin1String(s.nombre), Qt::CaseInsensitive) == 0)
            return paleta.color(s.grupo, s.rol);
    bool ok = false;
    qint64 valor = 0;
    // Example: "$0000FF", "0x0000ff" and "255" all give 255, which deBgr turns into red.
    if (n.startsWith(u'$'))
        valor = n.mid(1).toLongLong(&ok, 16);
    else if (n.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        valor = n.mid(2).toLongLong(&ok, 16);
    else
        valor = n.toLongLong(&ok, 10);
    // Only plain colours (high byte 0); system colours by number are not read.
    if (!ok || valor < 0 || valor > 0xFFFFFF)
        return std::nullopt;
    return deBgr(quint32(valor));
}

QString nombreDeColor(const QColor &color)
{
    // The alpha byte is dropped, so only red, green and blue are compared against the table.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const Basico &b : kBasicos)
        if (b.rgb == rgb)
            return QString::fromLatin1(b.nombre);
    // Example: red 0x12, green 0x34 and blue 0x56 match no basic colour and give "$00563412".
    const quint32 bgr = quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
    return "$" + QString::number(bgr, 16).toUpper().rightJustified(8, u'0');
}

QColor colorBgr(quint32 bgr)
{
    return deBgr(bgr);
}

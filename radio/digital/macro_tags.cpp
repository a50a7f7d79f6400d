/*
 * Turns a macro text into what is sent. ExpandMacroTags replaces the value tags with the given
 * station and time data, and preparaMacro strips the control tags, recording each one as a flag
 * for the caller.
 */
#include "radio/digital/macro_tags.h"

#include "platform/system_dates.h"

namespace {
void quita(QString &texto, const QString &tag)
{
    texto.remove(tag, Qt::CaseInsensitive);
}
} // namespace

// Every tag in the table is replaced in any letter case; tags not in it, such as <TX>, are left
// for preparaMacro. Without a valid time, <FECHA> and <HORA> become empty.
QString ExpandMacroTags(const QString &texto, const ValoresMacro &v)
{
    // The long time format of a Spanish system (H:mm:ss); Qt's long format adds the time zone.
    const std::pair<const char *, QString> tags[] = {
        {"<MIINDI>", v.miIndi},
        {"<INDI>", v.indi},
        {"<SIGNAL>", v.senal},
        {"<REFERENCIA>", v.referencia},
        {"<LOCATOR>", v.locator},
        {"<MINOMBRE>", v.miNombre},
        {"<FRECUENCIA>", v.frecuencia},
        {"<BANDA>", v.banda},
        {"<SOFTWARE>", QStringLiteral("KJZ Desktop")},
        {"<VERSION>", v.version},
        {"<FECHA>", v.ahora.isValid() ? systemShortDate(v.ahora.date()) : QString()},
        {"<HORA>", v.ahora.isValid() ? systemLongTime(v.ahora.time()) : QString()},
        {"<SUNOMBRE>", v.suNombre},
        {"<NUMERAL>", v.numeral},
        {"<INTER>", v.inter},
    };
    QString out = texto;
    for (const auto &[tag, valor] : tags)
        out.replace(QLatin1String(tag), valor, Qt::CaseInsensitive);
    return out;
}

MacroPreparada preparaMacro(const QString &texto, bool macro1)
{
    MacroPreparada m;
    m.texto = texto;
    if (m.texto.contains(QLatin1String("<LIMPIA>"))) {
        quita(m.texto, QStringLiteral("<LIMPIA>"));
        m.limpia = true;
    }
    if (!macro1) {
        quita(m.texto, QStringLiteral("<AUTO>"));
    } else if (m.texto.contains(QLatin1String("<AUTO>"))) {
        m.texto.replace(QStringLiteral("<AUTO>"), QStringLiteral("<RX>"), Qt::CaseInsensitive);
        m.automatico = true;
    }
    if (m.texto.contains(QLatin1String("<TX>"))) {
        quita(m.texto, QStringLiteral("<TX>"));
        m.tx = true;
    }
    if (m.texto.contains(QLatin1String("<RX>"))) {
        quita(m.texto, QStringLiteral("<RX>"));
        m.rx = true;
    }
    return m;
}

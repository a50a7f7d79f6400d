#include "exchange/export/adif_export.h"

#include "core/geo/decimal_text.h"
#include "core/qso/band_plan.h"
#include "core/qso/comment_cell.h"
#include "exchange/fields/adif_modes.h"
#include "platform/grid_model.h"
#include "platform/text_decode.h"

#include <algorithm>
#include <charconv>

namespace {

// Runs 22 times a row on logs of many thousand rows: plain values are copied as they are.
void campo(QString &out, QStringView nombre, QStringView valor)
{
    QString propio;
    if (std::any_of(valor.begin(), valor.end(), [](QChar c) { return c.unicode() >= 0x80 || c == u':'; })) {
        propio = decodeCp1252(encodeCp1252(valor.toString()));
        propio.remove(u':');
        valor = propio;
    }
    char longitud[24];
    const char *const fin = std::to_chars(longitud, longitud + sizeof longitud, valor.size()).ptr;
    out += u'<';
    out += nombre;
    out += u':';
    for (const char *d = longitud; d != fin; ++d)
        out += QChar(char16_t(*d));
    out += u'>';
    out += valor;
    out += u' ';
}

// The non-empty parts of the three address columns, each trimmed, joined by a blank.
QString direccion(QStringView a, QStringView b, QStringView c)
{
    QString d;
    for (QStringView parte : {a, b, c}) {
        QString sinDosPuntos;
        if (parte.contains(u':')) {
            sinDosPuntos = parte.toString().remove(u':');
            parte = sinDosPuntos;
        }
        parte = parte.trimmed();
        if (parte.isEmpty())
            continue;
        if (!d.isEmpty())
            d += u' ';
        d += parte;
    }
    return d;
}

// ADIF types COMMENT as a String, which has no line break; but readers take a
// value by its length, so the operator's line break goes out as ADIF's own
// CR LF: other programs read the text as written, and the import turns it back
// into the cell's line break. An escape would reach every other program as
// backslashes, and files of earlier versions import as they always did.
QString comentarioAdif(QStringView celda)
{
    if (!celda.contains(u"\\n"))
        return celda.toString();
    return celdaAComentario(celda.toString()).replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

QString viaQslAdif(const QString &ruta)
{
    if (ruta == u"Directa" || ruta == u"En Mano")
        return QStringLiteral("D");
    if (ruta == u"Bureau")
        return QStringLiteral("B");
    if (ruta == u"Eurao")
        return QStringLiteral("U");
    if (ruta == u"Digital" || ruta == u"Email")
        return QStringLiteral("E");
    return ruta;
}

QString frecuenciaAdif(const QString &banda, const QString &frecuencia)
{
    if (frecuencia.trimmed().isEmpty())
        return QString();
    if (digitosMHz(banda) > 0)
        return FormatRigFrequency(banda, frecuencia);
    return parseDecimal(frecuencia) ? frecuencia.trimmed() : QString();
}

QString generaAdif(const GridModel &log, RangoExportacion rango, const CabeceraAdif &cabecera)
{
    QString out;
    out.reserve(qsizetype(qMax(rango.hasta - rango.desde + 1, 0)) * 512 + 200);
    out += "ADIF Creado por KJZ Desktop" + cabecera.version + u'\n';
    out += QStringLiteral("Formato ADIF (https://www.adif.org)\n");
    out += "Log de " + cabecera.indicativoLibro + " exportado " + cabecera.fecha + u'\n';
    out += QStringLiteral("<EOH>");
    const auto col = [&log](int c, int r) { return log.CellView(c, r); };
    for (int r = rango.desde; r <= rango.hasta; ++r) {
        out += u'\n';
        campo(out, u"CALL", col(1, r));
        campo(out, u"QSO_DATE", col(3, r).toString().remove(u'/'));
        campo(out, u"TIME_ON", col(2, r));
        campo(out, u"BAND", col(4, r));
        if (const QString adif = adifModeOfSubmode(col(5, r)); !adif.isEmpty()) {
            campo(out, u"MODE", adif);
            campo(out, u"SUBMODE", col(5, r));
        } else {
            campo(out, u"MODE", col(5, r));
        }
        campo(out, u"RST_SENT", col(6, r));
        campo(out, u"RST_RCVD", col(7, r));
        campo(out, u"STATION_CALLSIGN", cabecera.indicativoEstacion);
        campo(out, u"OPERATOR", col(12, r));
        campo(out, u"QSL_SENT", col(14, r));
        campo(out, u"QSL_RCVD", col(15, r));
        campo(out, u"QSL_SENT_VIA", viaQslAdif(col(16, r).toString()));
        campo(out, u"EQSL_QSL_RCVD", col(18, r));
        campo(out, u"EQSL_QSL_SENT", col(17, r));
        campo(out, u"NAME", col(19, r));
        // No address at all rather than blanks that would come back as one.
        if (const QString d = direccion(col(20, r), col(21, r), col(22, r)); !d.isEmpty())
            campo(out, u"ADDRESS", d);
        campo(out, u"COUNTRY", col(23, r));
        campo(out, u"GRIDSQUARE", col(24, r));
        campo(out, u"EMAIL", col(25, r));
        campo(out, u"QSL_VIA", col(26, r));
        campo(out, u"COMMENT", comentarioAdif(col(27, r)));
        campo(out, u"FREQ", frecuenciaAdif(col(4, r).toString(), col(29, r).toString()));
        out += QStringLiteral("<EOR>");
    }
    return out;
}

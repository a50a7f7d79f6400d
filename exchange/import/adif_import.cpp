#include "exchange/import/adif_import.h"

#include "core/qso/record_band_mode.h"
#include "exchange/fields/adif_values.h"
#include "exchange/fields/upper_case.h"

#include <cstring>

namespace {

// Where "<" + marca + ">" first begins at or after `desde`, letter case ignored; -1 when nowhere.
qsizetype buscaMarca(QStringView texto, QLatin1StringView marca, qsizetype desde)
{
    for (qsizetype p = texto.indexOf(u'<', desde); p >= 0; p = texto.indexOf(u'<', p + 1)) {
        if (p + marca.size() + 1 >= texto.size())
            return -1;
        if (texto[p + marca.size() + 1] == u'>'
            && texto.sliced(p + 1, marca.size()).compare(marca, Qt::CaseInsensitive) == 0)
            return p;
    }
    return -1;
}

QString viaQsl(const QString &v)
{
    if (v == u"D")
        return QStringLiteral("Directa");
    if (v == u"B")
        return QStringLiteral("Bureau");
    if (v == u"U")
        return QStringLiteral("Eurao");
    if (v == u"E")
        return QStringLiteral("Digital");
    return v;
}

class Registro
{
public:
    Registro(QStringView texto, AdifEncoding codificacion)
        : m_campos(texto, codificacion)
    {
    }

    // False when the field is in error: a bad length, a forbidden character, or absent when required.
    bool lee(QLatin1StringView nombre, const char *prohibidos, bool requerido, QString &valor) const
    {
        const AdifRecord::Value c = m_campos.field(nombre);
        if (c.status == AdifField::Missing)
            return !requerido;
        if (c.status == AdifField::Bad)
            return false;
        for (QChar ch : c.value)
            if (ch.unicode() != 0 && ch.unicode() < 0x80 && std::strchr(prohibidos, char(ch.unicode())))
                return false;
        valor = mayusculas(c.value);
        return true;
    }

    // A field this program reads beyond the original set: an error leaves it absent.
    QString opcional(QLatin1StringView nombre) const
    {
        QString valor;
        return lee(nombre, "<>", false, valor) ? valor : QString();
    }

private:
    AdifRecord m_campos;
};

enum Col { Importar, Indicativo, Fecha, Utc, Banda, Modo, RstEnv, RstRec, Operador, QslEnv, QslRcv, QslModo,
           EqslRcv, EqslEnv, Nombre, Direccion, Pais, Locator, Email, QslInfo, Comentarios, Frecuencia, Columnas };

// The preview cells, or the name of the first field in error.
QString leeRegistro(Registro &r, const QStringList &modos, QStringList &c)
{
    c = QStringList(Columnas);
    c[Importar] = QStringLiteral("SI");
    QString fecha, hora = QStringLiteral("000000"), via;
    c[QslEnv] = c[QslRcv] = c[EqslRcv] = c[EqslEnv] = QStringLiteral("N");
    if (!r.lee(QLatin1StringView("CALL"), "<>:", true, c[Indicativo]))
        return QStringLiteral("CALL");
    if (!r.lee(QLatin1StringView("MODE"), "<>", true, c[Modo]))
        return QStringLiteral("MODE");
    c[Modo] = modoDeRegistro(r.opcional(QLatin1StringView("SUBMODE")), c[Modo], modos);
    if (!r.lee(QLatin1StringView("QSO_DATE"), "<>", true, fecha) || !readAdifDate(fecha))
        return QStringLiteral("QSO_DATE");
    if (!r.lee(QLatin1StringView("RST_RCVD"), "<>:", false, c[RstRec]))
        return QStringLiteral("RST_RCVD");
    if (!r.lee(QLatin1StringView("RST_SENT"), "<>:", false, c[RstEnv]))
        return QStringLiteral("RST_SENT");
    if (!r.lee(QLatin1StringView("TIME_ON"), "<>:", false, hora))
        return QStringLiteral("TIME_ON");
    hora.replace(u' ', u'0');
    if (!readAdifTime(hora))
        return QStringLiteral("TIME_ON");
    struct Campo
    {
        const char *nombre;
        const char *prohibidos;
        int columna;
    };
    static const Campo kResto[] = {
        {"BAND", "<>:", Banda},          {"OPERATOR", "<>:", Operador},    {"QSL_SENT", "<>:", QslEnv},
        {"QSL_RCVD", "<>:", QslRcv},     {"QSL_SENT_VIA", "<>:", QslModo}, {"EQSL_QSL_RCVD", "<>:", EqslRcv},
        {"EQSL_QSL_SENT", "<>:", EqslEnv}, {"NAME", "<>:", Nombre},        {"ADDRESS", "<>", Direccion},
        {"COUNTRY", "<>", Pais},         {"GRIDSQUARE", "<>:", Locator},   {"EMAIL", "<>:", Email},
        {"COMMENT", "<>", Comentarios},  {"FREQ", "<>:", Frecuencia},
    };
    // A record without BAND is on the band of its FREQ; without either it is refused.
    const QString bandaFrecuencia = bandaDeRegistro(QString(), r.opcional(QLatin1StringView("FREQ")), {});
    for (const Campo &k : kResto) {
        const QLatin1StringView nombre(k.nombre);
        if (!r.lee(nombre, k.prohibidos, k.columna == Banda && bandaFrecuencia.isEmpty(), c[k.columna]))
            return nombre.toString();
        if (k.columna == Email)
            c[QslInfo] = r.opcional(QLatin1StringView("QSL_VIA"));
    }
    if (c[Banda].isEmpty())
        c[Banda] = bandaFrecuencia;
    c[QslModo] = viaQsl(c[QslModo]);
    c[Fecha] = fecha.left(4) + u'/' + fecha.mid(4, 2) + u'/' + fecha.mid(6, 2);
    c[Utc] = hora.left(2) + u':' + hora.mid(2, 2);
    return QString();
}

} // namespace

QStringList cabecerasAdif()
{
    return {"IMPORTAR", "Indicativo", "Fecha", "UTC", "Banda", "Modo", "RST Env.", "RST Rec.",
            "Operador", "QSL Env", "QSL Rcv", "QSL Modo", "eQSL Rcv", "eQSL Env", "Nombre",
            QString::fromUtf8("Dirección"), QString::fromUtf8("País"), "Locator", "Email", "QSL Info",
            "Comentarios", "Frecuencia"};
}

ResultadoLectura leeAdif(const TextoImportado &t, const QStringList &modos, const FilaLeida &fila,
                         const AvanceLectura &avance)
{
    ResultadoLectura resultado;
    const QStringView texto(t.texto);
    // A file that begins with a tag has no header.
    const qsizetype inicio = texto.startsWith(u'<') ? 0 : buscaMarca(texto, QLatin1StringView("EOH"), 0);
    if (inicio < 0)
        return resultado;
    for (qsizetype p = buscaMarca(texto, QLatin1StringView("EOR"), inicio); p >= 0;
         p = buscaMarca(texto, QLatin1StringView("EOR"), p + 5))
        ++resultado.total;
    if (avance)
        avance(0, resultado.total);
    qsizetype b = inicio;
    QStringList celdas;
    for (int n = 1; n <= resultado.total; ++n) {
        const qsizetype c = buscaMarca(texto, QLatin1StringView("EOR"), b);
        Registro r(texto.sliced(b, c - b), t.codificacion);
        const QString error = leeRegistro(r, modos, celdas);
        if (error.isEmpty())
            fila(celdas);
        else
            resultado.errores << "Hay un error en el QSO " + QString::number(n) + " campo " + error
                                     + ", este contacto no se procesa.";
        if (avance)
            avance(n, resultado.total);
        b = c + 5;
    }
    return resultado;
}

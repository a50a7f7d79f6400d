#include "exchange/import/adif_import.h"

#include "core/qso/record_band_mode.h"
#include "exchange/fields/adif_values.h"
#include "exchange/fields/upper_case.h"

namespace {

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
    // The record that begins at `desde`.
    Registro(QStringView texto, qsizetype desde, AdifEncoding codificacion)
        : m_campos(AdifRecord::at(texto, desde, codificacion))
    {
    }

    // False when the field is in error: a length that cannot be read, or absent when required.
    bool lee(QLatin1StringView nombre, bool requerido, QString &valor) const
    {
        const AdifRecord::Value c = m_campos.field(nombre);
        if (c.status == AdifField::Missing)
            return !requerido;
        if (c.status == AdifField::Bad)
            return false;
        valor = mayusculas(c.value);
        return true;
    }

    // A field this program reads beyond the original set: an error leaves it absent.
    QString opcional(QLatin1StringView nombre) const
    {
        QString valor;
        return lee(nombre, false, valor) ? valor : QString();
    }

    // Where the record's "<EOR>" begins.
    qsizetype fin() const { return m_campos.end(); }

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
    // A call of nothing but blanks is no call.
    if (!r.lee(QLatin1StringView("CALL"), true, c[Indicativo]) || c[Indicativo].trimmed().isEmpty())
        return QStringLiteral("CALL");
    if (!r.lee(QLatin1StringView("MODE"), true, c[Modo]))
        return QStringLiteral("MODE");
    c[Modo] = modoDeRegistro(r.opcional(QLatin1StringView("SUBMODE")), c[Modo], modos);
    if (!r.lee(QLatin1StringView("QSO_DATE"), true, fecha) || !readAdifDate(fecha))
        return QStringLiteral("QSO_DATE");
    if (!r.lee(QLatin1StringView("RST_RCVD"), false, c[RstRec]))
        return QStringLiteral("RST_RCVD");
    if (!r.lee(QLatin1StringView("RST_SENT"), false, c[RstEnv]))
        return QStringLiteral("RST_SENT");
    if (!r.lee(QLatin1StringView("TIME_ON"), false, hora))
        return QStringLiteral("TIME_ON");
    hora.replace(u' ', u'0');
    if (!readAdifTime(hora))
        return QStringLiteral("TIME_ON");
    struct Campo
    {
        const char *nombre;
        int columna;
    };
    static const Campo kResto[] = {
        {"BAND", Banda},            {"OPERATOR", Operador},    {"QSL_SENT", QslEnv},
        {"QSL_RCVD", QslRcv},       {"QSL_SENT_VIA", QslModo}, {"EQSL_QSL_RCVD", EqslRcv},
        {"EQSL_QSL_SENT", EqslEnv}, {"NAME", Nombre},          {"ADDRESS", Direccion},
        {"COUNTRY", Pais},          {"GRIDSQUARE", Locator},   {"EMAIL", Email},
        {"COMMENT", Comentarios},   {"FREQ", Frecuencia},
    };
    // A record without BAND is on the band of its FREQ; without either it is refused.
    const QString bandaFrecuencia = bandaDeRegistro(QString(), r.opcional(QLatin1StringView("FREQ")), {});
    for (const Campo &k : kResto) {
        const QLatin1StringView nombre(k.nombre);
        if (!r.lee(nombre, k.columna == Banda && bandaFrecuencia.isEmpty(), c[k.columna]))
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
    const AdifEncoding codificacion = t.codificacion;
    // A file that begins with a tag has no header.
    const qsizetype inicio =
        texto.startsWith(u'<') ? 0 : findAdifMarker(texto, 0, QLatin1StringView("EOH"), codificacion);
    if (inicio < 0)
        return resultado;
    // Records end at an "<EOR>" read as a tag: one inside a value is text.
    for (qsizetype p = findAdifMarker(texto, inicio, QLatin1StringView("EOR"), codificacion); p >= 0;
         p = findAdifMarker(texto, p + 5, QLatin1StringView("EOR"), codificacion))
        ++resultado.total;
    if (avance)
        avance(0, resultado.total);
    qsizetype b = inicio;
    QStringList celdas;
    for (int n = 1; n <= resultado.total; ++n) {
        Registro r(texto, b, codificacion);
        const QString error = leeRegistro(r, modos, celdas);
        if (error.isEmpty())
            fila(celdas);
        else
            resultado.errores << "Hay un error en el QSO " + QString::number(n) + " campo " + error
                                     + ", este contacto no se procesa.";
        if (avance)
            avance(n, resultado.total);
        b = r.fin() + 5;
    }
    return resultado;
}

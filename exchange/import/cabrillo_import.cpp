#include "exchange/import/cabrillo_import.h"

#include "core/geo/decimal_text.h"
#include "core/qso/band_plan.h"
#include "exchange/fields/upper_case.h"
#include "platform/text_decode.h"

#include <QDate>

namespace {

struct LineaQso
{
    QString frecuencia, modo, fecha, hora, propio, enviado, indicativo, recibido;
};

bool esBlanco(QChar c)
{
    return c == u' ' || c == u'\t';
}

QList<QStringView> partes(QStringView linea)
{
    QList<QStringView> out;
    qsizetype i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && esBlanco(linea[i]))
            ++i;
        const qsizetype inicio = i;
        while (i < linea.size() && !esBlanco(linea[i]))
            ++i;
        if (i > inicio)
            out << linea.sliced(inicio, i - inicio);
    }
    return out;
}

QString une(const QList<QStringView> &p, qsizetype desde, qsizetype hasta)
{
    QString s;
    for (qsizetype i = desde; i < hasta; ++i) {
        if (i > desde)
            s += u' ';
        s += p[i];
    }
    return s;
}

QString sinBlancos(QStringView v)
{
    QString s;
    for (QChar c : v)
        if (c != u' ')
            s += c;
    return s;
}

bool digitos(QStringView v)
{
    return std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool fechaValida(const QString &f)
{
    if (f.size() != 10 || f[4] != u'-' || f[7] != u'-')
        return false;
    const QStringView v(f);
    if (!digitos(v.sliced(0, 4)) || !digitos(v.sliced(5, 2)) || !digitos(v.sliced(8, 2)))
        return false;
    return QDate(v.sliced(0, 4).toInt(), v.sliced(5, 2).toInt(), v.sliced(8, 2).toInt()).isValid();
}

bool horaValida(const QString &h)
{
    return h.size() == 4 && digitos(h) && QStringView(h).sliced(0, 2).toInt() < 24
           && QStringView(h).sliced(2, 2).toInt() < 60;
}

// The field that keeps a reading from giving a QSO; empty when it gives one.
QString fallo(const LineaQso &q)
{
    if (!fechaValida(q.fecha))
        return QStringLiteral("FECHA");
    if (!horaValida(q.hora))
        return QStringLiteral("HORA");
    if (q.indicativo.isEmpty())
        return QStringLiteral("INDICATIVO");
    return QString();
}

bool porPartes(QStringView resto, LineaQso &q)
{
    QList<QStringView> p = partes(resto);
    if (p.size() < 4)
        return false;
    q.frecuencia = p[0].toString();
    q.modo = p[1].toString();
    q.fecha = p[2].toString();
    q.hora = p[3].toString();
    p.remove(0, 4);
    if (p.size() % 2 == 1 && (p.last() == u"0" || p.last() == u"1"))
        p.removeLast();
    if (p.isEmpty() || p.size() % 2 == 1)
        return false;
    const qsizetype mitad = p.size() / 2;
    q.propio = p[0].toString();
    q.enviado = une(p, 1, mitad);
    q.indicativo = p[mitad].toString();
    q.recibido = une(p, mitad + 1, p.size());
    return true;
}

LineaQso porColumnas(QStringView linea)
{
    const auto corte = [linea](qsizetype desde, qsizetype largo) {
        return desde < linea.size() ? linea.sliced(desde, qMin(largo, linea.size() - desde)) : QStringView();
    };
    LineaQso q;
    q.frecuencia = sinBlancos(corte(5, 5));
    q.modo = sinBlancos(corte(11, 2));
    q.fecha = corte(14, 10).toString();
    q.hora = corte(25, 4).toString();
    q.propio = sinBlancos(corte(30, 13));
    q.enviado = corte(44, 11).toString();
    q.indicativo = sinBlancos(corte(55, 12));
    q.recibido = corte(69, 11).toString();
    return q;
}

QString modoCabrillo(const QString &modo)
{
    if (modo == u"PH")
        return QStringLiteral("SSB");
    if (modo == u"RY")
        return QStringLiteral("RTTY");
    if (modo == u"PS")
        return QStringLiteral("PSK");
    return modo;
}

} // namespace

QStringList cabecerasCabrillo()
{
    return {"IMPORTAR", "Indicativo", "Fecha", "UTC", "Banda", "Modo", "RST Env.", "RST Rec.", "Operador"};
}

QString bandaCabrillo(const QString &frecuencia)
{
    static const QHash<QString, QString> kFijas{
        {"1800", "160M"}, {"3500", "80M"},  {"5000", "60M"},   {"5355", "60M"},  {"7000", "40M"},
        {"10000", "30M"}, {"14000", "20M"}, {"18900", "17M"},  {"21000", "15M"}, {"24900", "12M"},
        {"27000", "11M"}, {"28000", "10M"}, {"50", "6M"},      {"70", "4M"},     {"144", "2M"},
        {"432", "70CM"},
    };
    const auto fija = kFijas.constFind(frecuencia);
    if (fija != kFijas.constEnd())
        return *fija;
    if (const auto khz = parseDecimal(frecuencia)) {
        const QString banda = bandaDeFrecuencia(*khz / 1000.0);
        if (!banda.isEmpty())
            return banda;
    }
    return frecuencia;
}

ResultadoLectura leeCabrillo(const TextoImportado &t, const FilaLeida &fila, const AvanceLectura &avance)
{
    ResultadoLectura resultado;
    const QStringList lineas = splitLines(mayusculas(t.texto));
    for (const QString &l : lineas)
        if (l.startsWith(u"QSO:"))
            ++resultado.total;
    if (avance)
        avance(0, resultado.total);
    int leidas = 0;
    QStringList celdas(9);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString &linea = lineas[i];
        if (!linea.startsWith(u"QSO:"))
            continue;
        LineaQso q;
        const bool partida = porPartes(QStringView(linea).sliced(4), q);
        QString error = partida ? fallo(q) : QStringLiteral("-");
        if (!error.isEmpty()) {
            const LineaQso fijo = porColumnas(linea);
            const QString errorFijo = fallo(fijo);
            if (errorFijo.isEmpty() || !partida) {
                q = fijo;
                error = errorFijo;
            }
        }
        if (error.isEmpty()) {
            celdas[0] = QStringLiteral("SI");
            celdas[1] = q.indicativo;
            celdas[2] = QString(q.fecha).replace(u'-', u'/');
            celdas[3] = q.hora.left(2) + u':' + q.hora.mid(2, 2);
            celdas[4] = bandaCabrillo(sinBlancos(q.frecuencia));
            celdas[5] = modoCabrillo(q.modo);
            celdas[6] = q.enviado;
            celdas[7] = q.recibido;
            celdas[8] = q.propio;
            fila(celdas);
        } else {
            resultado.errores << QString::fromUtf8("Hay un error en la línea ") + QString::number(i + 1) + " campo "
                                     + error + ", este contacto no se procesa.";
        }
        if (avance)
            avance(++leidas, resultado.total);
    }
    return resultado;
}

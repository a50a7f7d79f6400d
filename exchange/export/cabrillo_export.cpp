#include "exchange/export/cabrillo_export.h"

#include "platform/grid_model.h"

#include <cmath>

namespace {

QString frecuenciaCabrillo(const QString &banda)
{
    static const QHash<QString, QString> kFrecuencias{
        {"160M", " 1800"}, {"80M", " 3500"},  {"60M", " 5355"}, {"40M", " 7000"},  {"30M", "10000"},
        {"20M", "14000"},  {"17M", "18900"},  {"15M", "21000"}, {"12M", "24900"},  {"11M", "27000"},
        {"10M", "28000"},  {"6M", "   50"},   {"4M", "   70"},  {"2M", "  144"},   {"70CM", "  432"},
    };
    return kFrecuencias.value(banda, banda);
}

// A part that another follows without a blank keeps one after it when it fills its width.
QString parteSeguida(const QString &texto, int ancho)
{
    return texto.size() >= ancho ? texto + u' ' : PadRight(texto, ancho);
}

qint64 entero(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

QString PadRight(const QString &texto, int ancho)
{
    return texto.size() >= ancho ? texto : texto + QString(ancho - texto.size(), u' ');
}

QString modoQsoCabrillo(const QString &modo)
{
    if (modo == u"CW")
        return QStringLiteral("CW");
    if (modo == u"SSB" || modo == u"AM")
        return QStringLiteral("PH");
    if (modo == u"FM")
        return QStringLiteral("FM");
    if (modo == u"RTTY")
        return QStringLiteral("RY");
    return QStringLiteral("DG");
}

QString categoriaModo(const QString &modo)
{
    if (modo == u"MIXED")
        return modo;
    static const QHash<QString, QString> kCategorias{
        {"CW", "CW"}, {"PH", "SSB"}, {"FM", "FM"}, {"RY", "RTTY"}, {"DG", "DIGI"}};
    return kCategorias.value(modoQsoCabrillo(modo));
}

qint64 puntuacionReclamada(const QString &puntos, const QString &multiplicadores, double fc)
{
    const qint64 score = entero(puntos) * entero(multiplicadores);
    return fc != 0 ? qint64(std::round(double(score) * fc)) : score;
}

QString generaCabrillo(const GridModel &log, RangoExportacion rango, const DatosCabrillo &d)
{
    QStringList l;
    l << "START-OF-LOG: 3.0" << "CALLSIGN: " + d.indicativo;
    if (d.concurso) {
        l << "ARRL-SECTION: DX" << "CLUB: " + d.club << "CONTEST: " + d.nombreConcurso;
        l << "CATEGORY-BAND: " + (d.multibanda ? QStringLiteral("ALL") : d.banda);
        l << "CATEGORY-OPERATOR: " + QString(d.multioperador ? "MULTI-OP" : "SINGLE-OP");
        if (d.transmisor != u"No utilizar")
            l << "CATEGORY-TRANSMITTER: " + d.transmisor;
        if (d.estacion != u"No utilizar")
            l << "CATEGORY-STATION: " + d.estacion;
        l << "CATEGORY-POWER: " + d.potencia;
        l << "CATEGORY-MODE: " + categoriaModo(d.modo);
        l << "CLAIMED-SCORE: " + QString::number(puntuacionReclamada(d.puntos, d.multiplicadores, d.fc));
    }
    QString operadores = QStringLiteral("OPERATORS: ");
    for (auto it = d.operadores.crbegin(); it != d.operadores.crend(); ++it)
        operadores += *it + u' ';
    l << operadores;
    l << "NAME: " + d.nombre << "ADDRESS: " + d.direccion << "ADDRESS-STATE: " + d.provincia
      << "ADDRESS-POSTALCODE: " + d.codigoPostal << "ADDRESS-COUNTRY: " + d.pais;
    l << "SOAPBOX: " + d.soapbox << "CREATED-BY: KJZDesktop" + d.version;
    const bool mixto = d.modo == u"MIXED";
    const QString modoUnico = modoQsoCabrillo(d.modo);
    const QString propio = PadRight(d.indicativo, 13);
    for (int r = rango.desde; r <= rango.hasta; ++r) {
        const QString modo = mixto ? modoQsoCabrillo(log.Cells(5, r)) : modoUnico;
        l << "QSO: " + PadRight(frecuenciaCabrillo(log.Cells(4, r)), 5) + u' ' + modo + u' '
                 + log.Cells(3, r).replace(u'/', u'-') + u' ' + log.Cells(2, r).remove(u':') + u' ' + propio + u' '
                 + parteSeguida(log.Cells(6, r), 11) + parteSeguida(log.Cells(1, r), 14) + PadRight(log.Cells(7, r), 9);
    }
    l << "END-OF-LOG:";
    return l.join(u'\n');
}

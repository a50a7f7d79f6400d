#include "core/logbook/contest_file.h"

#include "core/logbook/log_book_file.h"

namespace contestfile {

QStringList exportLines(const Definition &d)
{
    QStringList bands;
    for (const QString &b : d.bands)
        bands << (b == "2M" ? QStringLiteral("2ME") : b);
    return {
        "/////EN LINEA 2 INTRODUCIMOS NOMBRE DEL CONCURSO/////",
        d.name,
        "////EN LINEA 4 INTRODUCIMOS LAS BANDAS SEGUIDAS DE COMA////",
        bands.join(','),
        "////EN LINEA 6 INTRODUCIMOS LOS MODOS SEGUIDAS DE COMA////",
        d.modes.join(','),
        "////EN LA LINEA 8 INTRODUCIMOS PUNTOS EA////",
        d.puntosEa,
        "////EN LINEA 10 INTRODUCIMOS PUNTOS DX////",
        d.puntosDx,
        "////EN LINEA 12 INTRODUCIMOS MULTIPLICADORES///",
        d.multiDx,
        "////EN LINEA 14 INTRODUCIMOS MULTIPLICADORES MATRICULAS SI LOS HUBIESE////",
        d.multiMatricula,
        "////EN LINEA 16 INTRODUCIMOS UN 1 SI LOS DISTRITOS DX VALEN COMO MULTIPLICADOR////",
        d.distritos ? "1" : "0",
        "////EN LINEA 18 INTRODUCIMOS UN 1 SI UTILIZAMOS NUMERAL////",
        d.numeral ? "1" : "0",
        "////EN LINEA 20 INTRODUCIMOS TEXTO PARA MOSTRAR UN MENSAJE DESPUES DE LA IMPORTACION////",
        QString::fromUtf8("Recuerde completar la configuración con el DME, el Indicativo y el Operador u Operadores. "
                          "Además no olvide seleccionar Multi-operador o Multi-banda, si fuese preciso, asi como "
                          "introducir intercambio si lo requiere la actividad..."),
        "///EN LINEA 23 FACTOR DE CORRECCION EN CALCULO DE PUNTOS///",
        QString::fromUtf8("///En ocasiones, debido a la complejidad de los concursos, KJZDESKTOP necesita un factor "
                          "de corrección que multiplica el resultado de puntos por el factor para que el cálculo sea "
                          "lo más preciso posible.///"),
        QString(),
        QString::fromUtf8("////Este archivo de configuración debe guardarse con la extenxión .cso y en formato ANSI////"),
        QString::fromUtf8("///EN LINEA 26 INTRODUCIMOS UN 1 SI LOS DISTRITOS ESPAÑOLES VALEN COMO MULTIPLICADOR///"),
        d.distritosEa ? "1" : "0",
        QString::fromUtf8("///EN LINEA 28 INTRODUCIMOS EL VALOR DEL MULTIPLICADOR DE LOS DISTRITOS ESPAÑOLES///"),
        d.multiEa,
    };
}

QStringList importBands(const QString &line)
{
    if (line.isEmpty())
        return logbook::defaultBands();
    // Each band is found by plain search; 60M only after a comma, 2M by "2ME".
    static const QList<QPair<QString, QString>> search{
        {"160M", "160M"}, {"80M", "80M"},   {"60M", ",60M"},  {"40M", "40M"},   {"30M", "30M"},
        {"20M", "20M"},   {"17M", "17M"},   {"15M", "15M"},   {"12M", "12M"},   {"11M", "11M"},
        {"10M", "10M"},   {"6M", "6M"},     {"4M", "4M"},     {"2M", "2ME"},    {"70CM", "70CM"},
        {"23CM", "23CM"}, {"13CM", "13CM"}, {"6CM", "6CM"},   {"3CM", "3CM"},   {"1.5CM", "1.5CM"},
        {"6MM", "6MM"}};
    QStringList out;
    for (const auto &[band, text] : search)
        if (line.contains(text))
            out << band;
    return out;
}

QStringList importModes(const QString &line)
{
    if (line.isEmpty())
        return logbook::defaultModes();
    QStringList out;
    for (const char *mode : {"SSB", "CW", "AM", "FM", "RTTY", "PSK", "ROS", "SSTV", "FT8", "OTRO", "FT4"})
        if (line.contains(QLatin1String(mode)))
            out << QLatin1String(mode);
    if (line.contains("DVOICE"))
        out << "DIGITALVOICE";
    return out;
}

} // namespace contestfile

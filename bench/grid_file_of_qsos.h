#pragma once
#include "core/grid/grid_file.h"
#include "platform/grid_model.h"

#include <QByteArray>
#include <QStringList>

// A .grd file of `qsos` plain CW QSOs; `seed` varies the calls between log books.
inline QByteArray gridFileOfQsos(int qsos, int seed = 0)
{
    GridModel g(30, qsos + 2);
    for (int r = 1; r <= qsos; ++r) {
        QStringList row(30);
        row[0] = QString::number(r).rightJustified(5, u'0');
        row[1] = "EA" + QString::number((r + seed) % 10) + "A" + QString::number(r * 7 + seed);
        row[2] = "09:30";
        row[3] = "2024/03/06";
        row[4] = "20M";
        row[5] = "CW";
        row[6] = row[7] = "599";
        row[13] = QString::number(1709717400 + r);
        row[14] = row[15] = row[17] = row[18] = "N";
        g.SetRowCells(r, row);
    }
    g.SetCells(0, qsos + 1, ">>");
    return encodeGridFile(g, QList<int>(30, 64));
}

// A .grd file of `qsos` QSOs as an operator's log holds them: calls of many
// countries (some worked often), times, dates, bands, modes, entities, QSL
// marks, names and addresses with accents, comments and frequencies.
inline QByteArray variedGridFileOfQsos(int qsos, int seed = 0)
{
    static const QStringList headers{"Nº", "INDICATIVO", "UTC", "FECHA", "BANDA", "MODO", "RST E", "RST R", "DXCC",
                                     "CONT", "CQ", "ITU", "OPERADOR", "UNIX", "QSL E", "QSL R", "VIA", "EQSL E",
                                     "EQSL R", "NOMBRE", "DIRECCION 1", "DIRECCION 2", "CP", "PAIS", "LOCATOR", "EMAIL",
                                     "MANAGER", "COMENTARIOS", "DIPLOMAS", "Frecuencia"};
    static const QStringList prefixes{"EA", "EA8", "F", "DL", "G", "I", "K", "JA", "VK", "PY", "LU", "CT", "ON", "SP"};
    static const QStringList bands{"160M", "80M", "40M", "30M", "20M", "17M", "15M", "12M", "10M", "11M", "6M", "2M"};
    static const QStringList freqs{"1.840", "3.573", "7.074", "10.136", "14.074", "18.100",
                                   "21.074", "24.915", "28.074", "27.555", "50.313", "144.174"};
    static const QStringList modes{"SSB", "CW", "FT8", "FT4", "RTTY", "PSK", "AM", "FM"};
    static const QStringList names{"José", "María", "Jürgen", "François", "Åsa", "John", "Núria", "Ángel"};
    static const QStringList towns{"Avilés", "Málaga", "Köln", "Besançon", "Göteborg", "Boston", "Girona", "Cádiz"};
    GridModel g(30, qsos + 2);
    g.SetRowCells(0, headers);
    QStringList row(30);
    for (int r = 1; r <= qsos; ++r) {
        const int k = r * 7919 + seed;
        // A third of the QSOs are with stations worked before.
        const int station = r % 3 ? k % 60000 : k % 500;
        const int p = station % int(prefixes.size());
        const int b = (r / 7 + seed) % int(bands.size());
        row[0] = QString::number(r).rightJustified(5, u'0');
        row[1] = prefixes[p] + QString::number(station % 10) + QString::number(station, 36).toUpper();
        row[2] = QStringLiteral("%1:%2").arg(r % 24, 2, 10, QLatin1Char('0')).arg(k % 60, 2, 10, QLatin1Char('0'));
        row[3] = QStringLiteral("20%1/%2/%3")
                     .arg(14 + r * 10 / qsos)
                     .arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
        row[4] = bands[b];
        row[5] = modes[(r + station) % modes.size()];
        row[6] = row[5] == "CW" || row[5] == "RTTY" ? QStringLiteral("599") : QStringLiteral("59");
        row[7] = row[5] == "FT8" ? QString::number(k % 30 - 20) : row[6];
        row[8] = QString::number(p * 23 + 1);
        row[9] = p < 6 || p == 11 || p > 11 ? QStringLiteral("EU") : p == 7 ? QStringLiteral("AS") : QStringLiteral("NA");
        row[10] = QString::number(p + 14);
        row[11] = QString::number(p * 3 + 27);
        row[12] = r % 4 ? QStringLiteral("EA1ABC") : QStringLiteral("EA1XYZ");
        row[13] = QString::number(1400000000 + qint64(r) * 5000);
        row[14] = r % 3 ? QStringLiteral("N") : QStringLiteral("Y");
        row[15] = r % 5 ? QStringLiteral("N") : QStringLiteral("Y");
        row[16] = r % 2 ? QStringLiteral("BURO") : QStringLiteral("DIRECTA");
        row[17] = r % 2 ? QStringLiteral("Y") : QStringLiteral("N");
        row[18] = r % 7 ? QStringLiteral("N") : QStringLiteral("Y");
        const bool known = station % 4 == 0;
        row[19] = known ? names[station % names.size()] : QString();
        row[20] = known ? "Calle " + QString::number(station % 90 + 1) : QString();
        row[21] = known ? towns[station % towns.size()] : QString();
        row[22] = known ? QString::number(10000 + station) : QString();
        row[23] = known ? prefixes[p] : QString();
        row[24] = QStringLiteral("IN%1%2").arg(station % 10).arg(k % 10);
        row[25] = known ? row[1].toLower() + "@example.org" : QString();
        row[26] = r % 50 ? QString() : QStringLiteral("EA5XX");
        row[27] = r % 6 ? QString() : QStringLiteral("Señal fuerte\\nGracias por el QSO");
        row[28] = r % 40 ? QString() : QStringLiteral("DME-%1+").arg(k % 8000);
        row[29] = freqs[b];
        g.SetRowCells(r, row);
    }
    g.SetCells(0, qsos + 1, ">>");
    QList<int> widths(30, 64);
    widths[13] = 0;
    return encodeGridFile(g, widths);
}

#pragma once
#include "exchange/export/export_range.h"

#include <QString>
#include <QStringList>

class GridModel;

// What a Cabrillo log says besides its QSOs.
struct DatosCabrillo
{
    QString indicativo;   // the log book's station callsign
    bool concurso = false; // the score panel is shown
    QString club;
    QString nombreConcurso;
    bool multibanda = false;
    QString banda;        // the main band selector
    bool multioperador = false;
    QString transmisor;   // "No utilizar" writes no line
    QString estacion;     // "No utilizar" writes no line
    QString potencia;
    QString modo;         // a single mode, or "MIXED"
    QString puntos;       // score grid totals
    QString multiplicadores;
    double fc = 0;
    QStringList operadores; // in list order
    QString nombre, direccion, provincia, codigoPostal, pais;
    QString soapbox;      // first line only
    QString version;      // GetAppVersion
};

// Appends blanks up to width; a longer text stays whole.
QString PadRight(const QString &texto, int ancho);

// The Cabrillo 3.0 mode of a QSO line: CW, PH (SSB, AM), FM, RY (RTTY), DG (any other).
QString modoQsoCabrillo(const QString &modo);
// CATEGORY-MODE of the mode chosen: CW, SSB, FM, RTTY, DIGI or MIXED.
QString categoriaModo(const QString &modo);
// Points times multipliers (texts that are not whole numbers count 0), times fc
// when fc is not 0, halves rounded away from zero.
qint64 puntuacionReclamada(const QString &puntos, const QString &multiplicadores, double fc);

// The whole log, lines separated by "\n".
QString generaCabrillo(const GridModel &log, RangoExportacion rango, const DatosCabrillo &d);

#pragma once
#include <QString>
#include <QStringList>

// Contest definition files (.cso): 28 lines, comments between the values.
namespace contestfile {

constexpr int kLines = 28;
constexpr int kLineName = 1;
constexpr int kLineBands = 3;
constexpr int kLineModes = 5;
constexpr int kLinePuntosEa = 7;
constexpr int kLinePuntosDx = 9;
constexpr int kLineMultiDx = 11;
constexpr int kLineMultiMatricula = 13;
constexpr int kLineDistritos = 15;
constexpr int kLineNumeral = 17;
constexpr int kLineNotice = 19;
constexpr int kLineDistritosEa = 25;
constexpr int kLineMultiEa = 27;

struct Definition
{
    QString name;
    QStringList bands; // as the band window names them; "2M" is stored "2ME"
    QStringList modes;
    QString puntosEa, puntosDx, multiDx, multiMatricula;
    bool distritos = false, numeral = false, distritosEa = false;
    QString multiEa;
};

QStringList exportLines(const Definition &d);

// The band selector an imported band line gives, in the program's band order;
// an empty line gives the default bands.
QStringList importBands(const QString &line);
// The mode selector an imported mode line gives; an empty line gives the default modes.
QStringList importModes(const QString &line);

} // namespace contestfile

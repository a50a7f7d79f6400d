#pragma once
#include <QString>
#include <QStringList>

class GridModel;

// The log-book parameters file (.zqe): 101 lines, one value each.
namespace logbook {

constexpr int kParameterLines = 101;
// Where each part of the file starts.
constexpr int kLineOperatorCount = 3;
constexpr int kLineFirstOperator = 4;
constexpr int kMaxOperators = 10;
constexpr int kLineContest = 14;
constexpr int kLineScoreBands = 26;  // 26-32: headings of score columns 1-7
constexpr int kLineScorePoints = 34; // 34-41: points of columns 1-8
constexpr int kLineScoreMults = 43;  // 43-50: multipliers of columns 1-8
constexpr int kLineFirstBand = 52;   // 52-72
constexpr int kBandLines = 21;
constexpr int kLineFirstMode = 74;   // 74-83
constexpr int kModeLines = 10;
constexpr int kLineFc = 84;
constexpr int kLineDistritosEa = 90;
constexpr int kLineMultiEa = 91;

// The selectors' contents when a log book brings none of its own.
const QStringList &defaultBands(); // 21, "40M" at index 3
const QStringList &defaultModes(); // 12
// MHz text of the band's usual frequency; empty for the bands without one.
QString defaultFrequency(const QString &band);

// The dialog's values as creation writes them.
struct CreationValues
{
    QString name, dme, callsign;
    QStringList operators;
    QString contest; // "Si" / "No"
    QString puntosEa, puntosDx, multiDx, multiMatricula, indicativoMulti, indicativoPuntos;
    QString intercambio; // already "numeral" when the serial is the exchange
    bool multiOperador = false, multiBanda = false, distritos = false, distritosEa = false;
    QString multiEa;
};

// The 101 lines: "--" everywhere but lines 0-24, 90 and 91.
QStringList creationLines(const CreationValues &v);
// Lines 52-72, 74-83 and 84 from the selectors and the correction factor.
void putSelectorLines(QStringList &lines, const QStringList &bands, const QStringList &modes, double fc);

// A decimal whole number, as the dialog's number boxes take them.
bool isWholeNumber(const QString &text);

// "fc" as stored: a number with a point; anything else reads as 0.
double parseFc(const QString &text);
QString fcText(double fc);

// A log name becomes a file name in "logs": only letters, digits, blank, "-",
// "_" and "."; not "." or ".."; no leading ".".
bool isSafeLogName(const QString &name);
// The logs folder (made when missing), with its trailing separator.
QString logsFolder();
// logs/<name>.zqe, or the empty text for a name that is not safe.
QString parametersPath(const QString &name);
// The file a chooser entry ("<name>.zqe" in any letter case) names in logs/,
// or the empty text for a name that is not safe.
QString listedParametersPath(const QString &entry);
// The grid file of a parameters file: the last three characters become "grd";
// a grid file that differs only in letter case ("X.GRD") is taken when that
// one is missing.
QString gridPathOf(const QString &parametersPath);

// The serial the next QSO gets: the highest serial of the QSO rows plus one
// (rows whose serial is not a number are passed over).
int nextSerial(const GridModel &grid);

} // namespace logbook

#include "core/logbook/log_book_file.h"

#include "platform/grid_model.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace logbook {

const QStringList &defaultBands()
{
    static const QStringList bands{"160M", "80M", "60M", "40M", "30M", "20M", "17M", "15M", "12M", "11M", "10M",
                                   "6M", "4M", "2M", "70CM", "23CM", "13CM", "6CM", "3CM", "1.5CM", "6MM"};
    return bands;
}

const QStringList &defaultModes()
{
    static const QStringList modes{"SSB", "CW", "AM", "FM", "RTTY", "PSK",
                                   "ROS", "SSTV", "FT4", "FT8", "DVOICE", "OTRO"};
    return modes;
}

QString defaultFrequency(const QString &band)
{
    static const QHash<QString, QString> freqs{
        {"160M", "1.870"},  {"80M", "3.580"},    {"60M", "5.868"},     {"40M", "7.042"},    {"30M", "10.140"},
        {"20M", "14.070"},  {"17M", "18.100"},   {"15M", "21.070"},    {"12M", "24.910"},   {"11M", "27.165"},
        {"10M", "28.120"},  {"6M", "51.000"},    {"4M", "70.150"},     {"2M", "145.500"},   {"70CM", "435.000"},
        {"23CM", "1272.000"}, {"13CM", "2320.000"}};
    return freqs.value(band);
}

QStringList creationLines(const CreationValues &v)
{
    QStringList l;
    for (int i = 0; i < kParameterLines; ++i)
        l << QStringLiteral("--");
    l[0] = v.name;
    l[1] = v.dme;
    l[2] = v.callsign;
    l[kLineOperatorCount] = QString::number(v.operators.size());
    for (int k = 0; k < v.operators.size() && k < kMaxOperators; ++k)
        l[kLineFirstOperator + k] = v.operators[k].isEmpty() ? QStringLiteral("--") : v.operators[k];
    l[kLineContest] = v.contest;
    l[15] = v.puntosEa;
    l[16] = v.puntosDx;
    l[17] = v.multiDx;
    l[18] = v.multiMatricula;
    l[19] = v.indicativoMulti;
    l[20] = v.intercambio;
    l[21] = v.indicativoPuntos;
    l[22] = v.multiOperador ? "1" : "0";
    l[23] = v.multiBanda ? "1" : "0";
    l[24] = v.distritos ? "1" : "0";
    l[kLineDistritosEa] = v.distritosEa ? "1" : "0";
    l[kLineMultiEa] = v.multiEa;
    return l;
}

void putSelectorLines(QStringList &lines, const QStringList &bands, const QStringList &modes, double fc)
{
    while (lines.size() < kParameterLines)
        lines << QStringLiteral("--");
    for (int i = 0; i < kBandLines; ++i) {
        const QString b = bands.value(i);
        lines[kLineFirstBand + i] = b.isEmpty() ? QStringLiteral("--") : b;
    }
    for (int i = 0; i < kModeLines; ++i) {
        const QString m = modes.value(i);
        lines[kLineFirstMode + i] = m.isEmpty() ? QStringLiteral("--") : m;
    }
    if (fc != 0)
        lines[kLineFc] = fcText(fc);
}

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

double parseFc(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

QString fcText(double fc)
{
    return QString::number(fc, 'g', 15);
}

bool isSafeLogName(const QString &name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.startsWith('.'))
        return false;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_' || c == '.')
            continue;
        return false;
    }
    return true;
}

QString logsFolder()
{
    const QString folder = programPath("logs/");
    QDir().mkpath(folder);
    return folder;
}

QString parametersPath(const QString &name)
{
    if (!isSafeLogName(name))
        return QString();
    const QString folder = QDir::cleanPath(logsFolder());
    const QString path = QDir::cleanPath(folder + '/' + name + ".zqe");
    // The resolved file must sit directly in the logs folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return QString();
    return path;
}

QString listedParametersPath(const QString &entry)
{
    if (!entry.endsWith(QStringLiteral(".zqe"), Qt::CaseInsensitive))
        return QString();
    const QString path = parametersPath(entry.chopped(4));
    return path.isEmpty() ? path : path.chopped(4) + entry.right(4);
}

QString gridPathOf(const QString &parametersPath)
{
    const QString exact = parametersPath.left(parametersPath.size() - 3) + "grd";
    if (QFileInfo::exists(exact))
        return exact;
    // Log books copied from a system that ignores letter case.
    const QFileInfo file(exact);
    const QStringList found = file.dir().entryList({file.fileName()}, QDir::Files);
    return found.size() == 1 ? file.dir().filePath(found.first()) : exact;
}

int nextSerial(const GridModel &grid)
{
    int highest = 0;
    for (int r = 1; r < grid.RowCount() - 1; ++r) {
        bool ok = false;
        const int serial = grid.CellView(0, r).toInt(&ok);
        if (ok && serial > highest)
            highest = serial;
    }
    return highest + 1;
}

} // namespace logbook

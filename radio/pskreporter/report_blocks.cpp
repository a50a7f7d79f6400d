#include "radio/pskreporter/report_blocks.h"

#include <initializer_list>

namespace {

QString block(std::initializer_list<QPair<const char *, const QString *>> pairs)
{
    QString out;
    for (const auto &[key, value] : pairs) {
        out += QLatin1String(key);
        out += QChar(0);
        out += *value;
        out += QChar(0);
    }
    out += QChar(0);
    return out;
}

} // namespace

QString InfoRemotaPSKReporter(const QString &call, const QString &mode, const QString &freq, const QString &grid)
{
    return block({{"call", &call}, {"mode", &mode}, {"freq", &freq}, {"GRIDSQUARE,", &grid}});
}

QString InfoLocalPSKReporter(const QString &call, const QString &grid, const QString &programId,
                             const QString &version, const QString &antenna)
{
    return block({{"station_callsign", &call},
                  {"my_gridsquare", &grid},
                  {"programid", &programId},
                  {"programversion", &version},
                  {"my_antenna", &antenna}});
}

std::optional<QList<QPair<QString, QString>>> readReportBlock(const QString &block)
{
    if (!block.endsWith(QChar(0)))
        return std::nullopt;
    // Without the final NUL the parts alternate key, value, each ended by a NUL.
    const QStringList parts = block.chopped(1).split(QChar(0));
    // split leaves one empty part after the last NUL.
    if (parts.size() < 3 || parts.size() % 2 == 0 || !parts.last().isEmpty())
        return std::nullopt;
    QList<QPair<QString, QString>> pairs;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            return std::nullopt;
        pairs.append({parts[i], parts[i + 1]});
    }
    return pairs;
}

#include "radio/pskreporter/report_frequency.h"

#include "core/geo/decimal_text.h"
#include "core/qso/band_plan.h"

QString reportFrequencyHz(const QString &band, const QString &box)
{
    const auto mhz = parseDecimal(frecuenciaDeColumna(band, box));
    if (!mhz || *mhz < 0)
        return QString();
    return QString::number(qRound64(*mhz * 1e6));
}

#include "core/qso/record_band_mode.h"

#include "core/geo/decimal_text.h"
#include "core/qso/band_plan.h"

#include <QRegularExpression>

QString bandaDeRegistro(const QString &banda, const QString &frecuencia, const QStringList &bandas)
{
    static const QRegularExpression nombre(QStringLiteral("^[0-9]+([.,][0-9]+)?(M|CM|MM)$"));
    if (!banda.isEmpty() && (bandas.contains(banda) || nombre.match(banda).hasMatch()))
        return banda;
    const auto mhz = parseDecimal(frecuencia);
    return mhz ? bandaDeFrecuencia(*mhz) : QString();
}

QString modoDeRegistro(const QString &submodo, const QString &modo, const QStringList &modos)
{
    if (submodo.isEmpty() || (modos.contains(modo) && !modos.contains(submodo)))
        return modo;
    return submodo;
}

QString frecuenciaDeRegistro(const QString &frecuencia, const QString &banda)
{
    const auto mhz = parseDecimal(frecuencia);
    if (!mhz)
        return QString();
    if (bandaDeFrecuencia(*mhz).isEmpty() && digitosMHz(banda) > 0) {
        const QString enBanda = FormatRigFrequency(banda, frecuencia).left(9);
        const auto enBandaMhz = parseDecimal(enBanda);
        if (enBandaMhz && bandaDeFrecuencia(*enBandaMhz) == banda)
            return enBanda;
    }
    return frecuencia.trimmed();
}

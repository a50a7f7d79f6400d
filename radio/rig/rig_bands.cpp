#include "radio/rig/rig_bands.h"

#include "core/qso/band_plan.h"
#include "radio/omnirig/rig_bits.h"

#include <cmath>

namespace {
const std::array<BandaRig, kBandasRig> kBandas = {{
    {"160M", 1800000, 2000000, "2000", "1800", 1800000, 2000000, "2000", "1800", 1870000, true},
    {"80M", 3500000, 3900000, "3900", "3500", 3500000, 3900000, "3900", "3500", 3580000, true},
    {"60M", 5200000, 5500000, "5500", "5200", 5250000, 5410000, "5410", "5250", 5868000, false},
    {"40M", 7000000, 7300000, "7300", "7000", 7000000, 7300000, "7300", "7000", 7042500, true},
    {"20M", 14000000, 14350000, "14350", "14000", 14000000, 14350000, "14350", "14000", 14070000, true},
    {"15M", 21000000, 21450000, "21450", "21000", 21000000, 21450000, "21450", "21000", 21070000, true},
    {"10M", 28000000, 29700000, "29700", "28000", 28000000, 29700000, "29700", "28000", 28120000, true},
    {"6M", 50000000, 54000000, "54", "50", 50000000, 54000000, "54000", "50000", 51000000, true},
    {"2M", 144000000, 146000000, "146", "144", 144000000, 146000000, "146", "144", 144300000, true},
    {"70CM", 430000000, 440000000, "440", "430", 430000000, 440000000, "440", "430", 433300000, false},
    {"30M", 10100000, 10150000, "10150", "10100", 10100000, 10150000, "10150", "10100", 10140000, false},
    {"17M", 18068000, 18168000, "18168", "18068", 18068000, 18168000, "18168", "18068", 18100000, false},
    {"12M", 24890000, 24990000, "24990", "24890", 24890000, 24990000, "24990", "24890", 24910000, false},
    {"11M", 26500000, 27999999, "27999", "26500", 26500000, 27900000, "27900", "26500", 27165000, false},
}};

// The digits of hz in kHz, without trailing zeros after the point ("7042.5", "7150", "0.001").
QString kHzCorto(qint64 hz)
{
    QString texto = QString::number(hz / 1000);
    const qint64 resto = hz % 1000;
    if (resto != 0) {
        QString decimales = QStringLiteral("%1").arg(resto, 3, 10, QChar(u'0'));
        while (decimales.endsWith(u'0'))
            decimales.chop(1);
        texto += u'.' + decimales;
    }
    return texto;
}
} // namespace

const std::array<BandaRig, kBandasRig> &bandasRig()
{
    return kBandas;
}

int filaDeFrecuencia(qint64 hz)
{
    for (int i = 0; i < kBandasRig; ++i)
        if (hz >= kBandas[i].desde && hz <= kBandas[i].hasta)
            return i;
    return -1;
}

int filaDeBanda(const QString &banda)
{
    for (int i = 0; i < kBandasRig; ++i)
        if (banda == QLatin1String(kBandas[i].banda))
            return i;
    return -1;
}

int posicionMarcador(qint64 hz, qint64 inferior, qint64 superior)
{
    return int(std::nearbyint(8.0 + double(hz - inferior) * 416.0 / double(superior - inferior)));
}

qint64 frecuenciaDeMarcador(int left, qint64 inferior, qint64 superior)
{
    return qint64(std::nearbyint(double(inferior) + double(left - 8) * double(superior - inferior) / 416.0));
}

QString textoKHz(qint64 hz)
{
    return QString::number(double(hz) / 1000.0, 'f', 3);
}

QString frecuenciaPrincipal(const QString &banda, qint64 hz)
{
    if (banda != u"OUT")
        return FormatRigFrequency(banda, kHzCorto(hz));
    if (hz == 0)
        return QStringLiteral("0");
    QString khz = kHzCorto(hz);
    QString fraccion;
    const int punto = khz.indexOf(u'.');
    if (punto >= 0) {
        fraccion = khz.mid(punto + 1);
        khz.truncate(punto);
    }
    const qint64 enteros = khz.toLongLong();
    return QStringLiteral("%1.%2").arg(enteros / 1000).arg(enteros % 1000, 3, 10, QChar(u'0')) + fraccion;
}

QString RigModeToText(int modo)
{
    switch (modo) {
    case RigBit::CW:
    case RigBit::CWR:
        return QStringLiteral("CW");
    case RigBit::USB:
        return QStringLiteral("USB");
    case RigBit::LSB:
        return QStringLiteral("LSB");
    case RigBit::DigU:
        return QStringLiteral("DIG/U");
    case RigBit::DigL:
        return QStringLiteral("DIG/L");
    case RigBit::AM:
        return QStringLiteral("AM");
    case RigBit::FM:
        return QStringLiteral("FM");
    default:
        return QStringLiteral("FSK");
    }
}

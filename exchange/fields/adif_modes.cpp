#include "exchange/fields/adif_modes.h"

#include <QHash>

namespace {

// The submodes a QSO of this log can hold: what the ports and the imports
// carry from the digital-mode programs, the voice modes and the sidebands.
QHash<QString, QString> parentModes()
{
    static const struct
    {
        const char *mode;
        const char *submodes;
    } kSubmodes[] = {
        {"MFSK", "FT4 FST4 FST4W JS8 Q65 FSQCALL JTMS MFSK4 MFSK8 MFSK11 MFSK16 MFSK22 MFSK31 MFSK32 MFSK64 "
                 "MFSK64L MFSK128 MFSK128L"},
        {"PSK", "PSK31 PSK63 PSK63F PSK125 PSK250 PSK500 PSK1000 QPSK31 QPSK63 QPSK125 QPSK250 QPSK500"},
        {"SSB", "USB LSB"},
        {"DIGITALVOICE", "C4FM DMR DSTAR FREEDV M17"},
    };
    QHash<QString, QString> parents;
    for (const auto &m : kSubmodes)
        for (const QString &submode : QString::fromLatin1(m.submodes).split(u' '))
            parents.insert(submode, QString::fromLatin1(m.mode));
    return parents;
}

} // namespace

QString adifModeOfSubmode(QStringView mode)
{
    static const QHash<QString, QString> parents = parentModes();
    return parents.value(mode.toString().toUpper());
}

#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The preset list: the prompt, then the BPSK items and the RTTY items, each in
// rising frequency ("7030.000 BPSK").
QString promptPresets();
QStringList itemsPresets();

struct Preset
{
    double khz;
    QString banda; // as the main band selector names it
    QString modo;  // "PSK" or "RTTY"
};
// The preset an item stands for; none for the prompt or any other text.
std::optional<Preset> presetDeItem(const QString &item);

// The band of a memory recalled without CAT (whole kHz); empty outside every range.
QString bandaDeMemoria(qint64 khz);

// A received exchange as logged: a whole number of one or two digits gets
// leading zeros up to three ("7" -> "007"); anything else stays as it is. Trimmed.
QString completaIntercambio(const QString &texto);

// The frequency in Hz of what the main frequency box holds for a band (MHz or
// whole kHz, normalised as the log's frequency column is); empty when it is no number.
QString frecuenciaHzDeCaja(const QString &banda, const QString &caja);

#pragma once
#include <QString>
#include <QStringList>

// Band, mode and frequency of a QSO received from another program or station,
// or imported: what it carries is logged, whatever the selectors list; the
// selectors only stand in for what it does not carry.

// Its BAND as sent when that names a band (an item of `bandas`, or a number
// followed by M, CM or MM: "630M", "2190M"); else the band of its FREQ by the
// band plan; empty when neither gives one.
QString bandaDeRegistro(const QString &banda, const QString &frecuencia, const QStringList &bandas);

// SUBMODE, else MODE; empty when it carries neither. A SUBMODE that only
// refines a mode of `modos` (USB under SSB) leaves that mode.
QString modoDeRegistro(const QString &submodo, const QString &modo, const QStringList &modos);

// Its FREQ (commas removed, at most 9 characters) as the log keeps it: the
// text when it reads as a number, empty otherwise; never re-scaled for the
// band a selector shows. Only a FREQ that lies in no band, while the band the
// record carries puts it inside that band once read with its point (whole kHz,
// or a decimal comma the sender wrote), is taken so: "14074" on 20M, "14.074".
QString frecuenciaDeRegistro(const QString &frecuencia, const QString &banda);

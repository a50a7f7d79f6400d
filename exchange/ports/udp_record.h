#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// A plain ADIF record from another program, each field found by its first
// occurrence in the upper-cased text and cleaned as received values are
// (valorRecibido). Absent fields stay empty optionals; dates and times are
// checked here, where they are read.
struct UdpRecord
{
    QString call;
    std::optional<QString> band, freq, mode, date, time, rstSent, rstRcvd, gridsquare, comment;
    QString error; // why the record is not logged
};

// freq is FREQ with commas removed and cut to 9 characters; band and mode are
// what the record carries (bandaDeRegistro, modoDeRegistro with the selectors'
// items), whether the selectors list them or not; date is "yyyy/mm/dd" and
// time "hh:nn".
UdpRecord readUdpRecord(const QString &text, const QStringList &bands, const QStringList &modes);

#pragma once

#include <QString>

// The frequency in Hz for a report, from the band and the frequency box in
// whatever unit it holds ("7030" and "7.030" on 40M both give 7030000); empty
// when the box holds no number.
QString reportFrequencyHz(const QString &band, const QString &box);

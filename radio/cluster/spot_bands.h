#pragma once
#include <QString>
#include <QStringList>

// The band of a spot frequency in kHz, by the entry panel's band table; empty
// when no band holds it.
QString BandFromKHz(double khz);

// Items of the cluster window's band filter: "TODAS", then the bands.
QStringList spotFilterItems();
// Whether the filter item at index lets a spot at khz through ("TODAS" lets
// every spot through, an index outside the list none).
bool spotPassesFilter(int index, double khz);

#pragma once
#include <QString>

class QComboBox;

// The main band selector is a fixed list, while the rig can be on "OUT" or on
// a band the log book lacks: such a text goes in as one temporary item, which
// quitaBandaTemporal removes again (the selection then returns to the item
// chosen before it went in).
void muestraBandaDelRig(QComboBox *selector, const QString &banda);
void quitaBandaTemporal(QComboBox *selector);

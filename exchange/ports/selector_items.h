#pragma once
#include <QStringList>

class QComboBox;

// The items of a selector, in order: the bands and modes a received record may name.
QStringList elementos(const QComboBox *selector);

#pragma once
#include <QString>
#include <QStringView>

// The ADIF mode of a mode that ADIF lists only as a submode ("FT4" gives
// "MFSK"), letter case ignored; empty for any other mode, which is written as
// MODE as it is.
QString adifModeOfSubmode(QStringView mode);

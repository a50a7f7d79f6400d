#pragma once
#include <QString>

class QDate;
class QTime;

// Dates and times in the text the program writes, in the forms of the Spanish
// system it was made for, whatever the language of this one: short date
// "dd/MM/yyyy", long time "H:mm:ss", any names in Spanish.
QString systemShortDate(const QDate &date);
QString systemLongTime(const QTime &time);

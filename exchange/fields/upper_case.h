#pragma once
#include <QString>
#include <QStringView>

// Upper case for received and imported text: every letter takes its capital
// as QString::toUpper gives it, which needs no locale, so every station gets
// the same text. Where that capital is longer ("ß" -> "SS", ligatures) the
// letter keeps its one-letter capital, or stays: ADIF lengths and Cabrillo
// columns are counted on the text as it came. "µ" and "ƒ" stay too.
QString mayusculas(QStringView texto);

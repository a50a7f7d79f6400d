#pragma once
#include <QString>
#include <QStringList>

// A promotion file (.kqx) holds 14 lines: the seven macro texts, then the
// seven button captions.
inline constexpr int kPromotionLines = 14;

QString promotionFilter();
// The default promotion file, escuela.kqx in the program folder.
QString defaultPromotionPath();

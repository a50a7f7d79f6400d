#include "radio/promotion/promotion_file.h"

#include "platform/paths.h"

QString promotionFilter()
{
    return QString::fromUtf8("Ficheros de Promoción de la Radio (*.kqx)|*.kqx");
}

QString defaultPromotionPath()
{
    return programPath("escuela.kqx");
}

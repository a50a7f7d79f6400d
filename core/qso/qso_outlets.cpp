#include "core/qso/qso_outlets.h"

QsoOutlets &qsoOutlets()
{
    static QsoOutlets outlets;
    return outlets;
}

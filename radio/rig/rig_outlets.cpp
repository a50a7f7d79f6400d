#include "radio/rig/rig_outlets.h"

RigOutlets &rigOutlets()
{
    static RigOutlets outlets;
    return outlets;
}

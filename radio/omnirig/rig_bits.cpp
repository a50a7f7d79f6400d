#include "radio/omnirig/rig_bits.h"

#include <hamlib/rig.h>

namespace {
struct Par
{
    int bit;
    rmode_t modo;
};

const Par kModos[] = {
    {RigBit::CW, RIG_MODE_CW},         {RigBit::CWR, RIG_MODE_CWR},       {RigBit::USB, RIG_MODE_USB},
    {RigBit::LSB, RIG_MODE_LSB},       {RigBit::DigU, RIG_MODE_PKTUSB},   {RigBit::DigL, RIG_MODE_PKTLSB},
    {RigBit::AM, RIG_MODE_AM},         {RigBit::FM, RIG_MODE_FM},
};
} // namespace

int bitDeModoHamlib(quint64 modo)
{
    for (const Par &p : kModos)
        if (p.modo == modo)
            return p.bit;
    return RigBit::Other;
}

quint64 modoHamlibDeBit(int bit)
{
    for (const Par &p : kModos)
        if (p.bit == bit)
            return p.modo;
    return RIG_MODE_NONE;
}

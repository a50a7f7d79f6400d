#pragma once
#include "radio/omnirig/rig_target.h"

#include <QString>

struct s_rig;

// One rig opened through Hamlib. Every call blocks until the rig answers, so
// only the rig's own thread makes them. Each answers the empty text on
// success, else Hamlib's reason.
class HamlibRig
{
public:
    HamlibRig() = default;
    HamlibRig(const HamlibRig &) = delete;
    HamlibRig &operator=(const HamlibRig &) = delete;
    ~HamlibRig();

    QString open(const RigTarget &target);
    bool isOpen() const { return m_rig != nullptr; }
    // Returns a transmitter keyed through this object to receive, then closes.
    void close();

    QString frequency(qint64 &hz);
    // The mode as one of RigBit's mode bits (RigBit::Other for the rest).
    QString mode(int &bit);
    // Writes a mode bit with the rig's normal passband.
    QString setMode(int bit);
    // RigBit::Rx or RigBit::Tx.
    QString transmit(int &state);
    QString setTransmit(int state);
    // Tunes the current VFO and turns split off where the rig has it.
    QString setSimplex(qint64 hz);

private:
    QString notOpen() const;
    s_rig *m_rig = nullptr;
    bool m_keyed = false;
};

#pragma once
#include <QtGlobal>

// The parameter bits of the rig-control interface: one bit per mode and per
// transmit state, as the rig panel and the digital-mode window use them.
namespace RigBit {
constexpr int Rx = 0x00200000;
constexpr int Tx = 0x00400000;
constexpr int CW = 0x00800000;
constexpr int CWR = 0x01000000;
constexpr int USB = 0x02000000;
constexpr int LSB = 0x04000000;
constexpr int DigU = 0x08000000;
constexpr int DigL = 0x10000000;
constexpr int AM = 0x20000000;
constexpr int FM = 0x40000000;
// What a Hamlib mode without a bit reads as.
constexpr int Other = 0;
} // namespace RigBit

// Hamlib's mode (rmode_t) and the bits, both ways. A mode without a bit reads
// as RigBit::Other; a value that is not one of the mode bits gives 0 (none).
int bitDeModoHamlib(quint64 modo);
quint64 modoHamlibDeBit(int bit);

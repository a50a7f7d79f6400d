// Variable-length character codes: the PSK31 varicode (also used by the FSK
// modes here) and the MFSK varicode. Codes are bit strings, first bit first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kjz::modem {

// PSK31 varicode of a byte; 128..255 use the extension that continues the table
// with the next unused codes in length and then binary order.
const std::string &pskVaricode(uint8_t byte);

// Receives bits; a character ends at two zero bits.
class PskVaricodeDecoder
{
public:
    std::optional<uint8_t> push(int bit);
    void reset() { reg_ = 0; }

private:
    uint32_t reg_ = 0;
};

// Carrier detect of the PSK31-style modes: decoding starts after idle (a run of
// zeros) or on a clean signal, and stops on a steady carrier (a run of ones) or a
// poor signal. quality is about 1 for a clean signal and 0 (or less) for noise.
class CarrierDetect
{
public:
    bool push(int bit, float quality);
    void reset();
    // The signal went away: the next one may open it on its quality alone.
    void lost();
    // Idle was seen on the air itself (phase reversals) and the bits now
    // pushed are of it: a short run of zeros opens decoding.
    void idleSeen() { idle_ = true; }

private:
    bool on_ = false;
    bool heldOff_ = true;
    bool idle_ = false;
    int zeros_ = 0, ones_ = 0;
};

// A bit into the decoder while the carrier is detected; without carrier the
// decoder starts afresh, so no character straddles a gap.
std::optional<uint8_t> decodeWhileDetected(CarrierDetect &dcd, PskVaricodeDecoder &decoder, int bit, float quality);

// MFSK (IZ8BLY) varicode of a byte; every code starts with 1 and ends with 00.
const std::string &mfskVaricode(uint8_t byte);

// Receives bits; a character ends where "001" begins the next one.
class MfskVaricodeDecoder
{
public:
    std::optional<uint8_t> push(int bit);
    void reset() { reg_ = 0; }

private:
    uint32_t reg_ = 0;
};

} // namespace kjz::modem

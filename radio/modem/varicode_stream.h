// Bit stream of the varicode modes: a preamble, each character as its code plus
// a separator, idle bits while the text has nothing, then a postamble.
#pragma once

#include "radio/modem/modem_core.h"

#include <deque>
#include <string>

namespace kjz::modem {

struct VaricodeFraming
{
    const std::string &(*code)(uint8_t);
    std::string separator; // after every character
    std::string idle;      // sent while there is no character
    std::string preamble;
    std::string postamble;
};

// PSK31 framing: "00" between characters, zeros (phase reversals) while idle.
VaricodeFraming pskFraming(int preambleBits, int postambleBits, char postambleBit);
// MFSK framing: codes back to back, NUL characters while idle and before the
// text; the over ends with CR, EOT, CR and `flushBits` zeros.
VaricodeFraming mfskFraming(int preambleBits, int flushBits);

class VaricodeStream
{
public:
    VaricodeStream(TxSource *source, VaricodeFraming framing);
    // Next bit, or -1 once the postamble is over.
    int next();

private:
    void append(const std::string &bits, int byte);
    struct Bit
    {
        int value;
        int endsByte; // byte whose last bit this is, else -1
    };
    TxSource *source_;
    VaricodeFraming framing_;
    std::deque<Bit> bits_;
    bool ended_ = false;
};

} // namespace kjz::modem

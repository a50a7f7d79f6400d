#include "radio/modem/varicode_stream.h"

#include "radio/modem/varicode.h"

namespace kjz::modem {

VaricodeFraming pskFraming(int preambleBits, int postambleBits, char postambleBit)
{
    return {pskVaricode, "00", "0", std::string(size_t(preambleBits), '0'),
            std::string(size_t(postambleBits), postambleBit)};
}

VaricodeFraming mfskFraming(int preambleBits, int flushBits)
{
    const std::string &nul = mfskVaricode(0);
    std::string preamble;
    while (int(preamble.size()) < preambleBits) preamble += nul;
    // As the other programs end an over: CR, EOT, CR, a one that completes the
    // last character at the far end, then zeros through the code and the
    // interleaver, which decode to nothing however much noise follows them.
    const std::string end = mfskVaricode('\r') + mfskVaricode(4) + mfskVaricode('\r') + "1";
    return {mfskVaricode, "", nul, preamble, end + std::string(size_t(flushBits), '0')};
}

VaricodeStream::VaricodeStream(TxSource *source, VaricodeFraming framing)
    : source_(source), framing_(std::move(framing))
{
    append(framing_.preamble, -1);
}

void VaricodeStream::append(const std::string &bits, int byte)
{
    for (size_t i = 0; i < bits.size(); ++i)
        bits_.push_back({bits[i] == '1', i + 1 == bits.size() ? byte : -1});
}

int VaricodeStream::next()
{
    if (bits_.empty() && !ended_) {
        const int byte = source_->nextByte();
        if (byte >= 0) {
            append(framing_.code(uint8_t(byte)) + framing_.separator, byte);
        } else if (source_->ending()) {
            ended_ = true;
            append(framing_.postamble, -1);
        } else {
            append(framing_.idle, -1);
        }
    }
    if (bits_.empty()) return -1;
    const Bit b = bits_.front();
    bits_.pop_front();
    if (b.endsByte >= 0) source_->byteSent(uint8_t(b.endsByte));
    return b.value;
}

} // namespace kjz::modem

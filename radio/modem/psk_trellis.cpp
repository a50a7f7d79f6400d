/*
 * Finds the likeliest path through states that pair the code's memory with the last symbol's phase
 * in quarter turns, so one pass undoes both the differential phase and the code. The constructor
 * tabulates each memory-and-bit move; step extends every state by both bits, keeps the best
 * predecessor of each in a ring of depth entries, and traces back to release one bit per symbol.
 */
#include "radio/modem/psk_trellis.h"

#include <algorithm>
#include <bit>

namespace kjz::modem {

namespace {

int parity(uint32_t v)
{
    return std::popcount(v) & 1;
}

} // namespace

int PskTrellis::qpskQuarters(int symbol, bool lsb)
{
    // In USB, outputs 0..3 turn the phase by 180, -90, 0 and +90 degrees, as
    // the stations on the air send them; LSB mirrors the turns.
    const int q = (symbol + 2) & 3;
    // Example: symbol 1 gives q 3, a quarter turn back; in LSB (4 - 3) & 3 is 1, a quarter turn
    // forward.
    return lsb ? (4 - q) & 3 : q;
}

cfloat PskTrellis::quarterTurn(int q)
{
    static const cfloat kTurn[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // Masking with 3 lets negative turns index too: -1 picks entry 3, the quarter turn back.
    return kTurn[q & 3];
}

PskTrellis::PskTrellis(const ConvCode *code, bool lsb, float isi, int depth)
    : memory_(code ? 1 << (code->k - 1) : 1), depth_(depth), isi_(isi),
      nextMemory_(size_t(memory_) * 2), quarters_(size_t(memory_) * 2),
      metric_(size_t(memory_) * 4), next_(metric_.size()),
      history_(size_t(depth), std::vector<Choice>(metric_.size()))
{
    for (int reg = 0; reg < memory_ * 2; ++reg) {
        if (!code) {
            nextMemory_[reg] = 0;
            // With memory_ 1 the state is the phase alone: bit 1 keeps it, bit 0 turns it half
            // round.
            quarters_[reg] = reg & 1 ? 0 : 2;
            continue;
        }
        // Dropping the register's top bit leaves the newest bits as the next memory.
        nextMemory_[reg] = reg & (memory_ - 1);
        const int symbol = parity(uint32_t(reg) & code->poly1) | parity(uint32_t(reg) & code->poly2) << 1;
        quarters_[reg] = qpskQuarters(symbol, lsb);
    }
    reset();
}

void PskTrellis::reset()
{
    std::fill(metric_.begin(), metric_.end(), 0.0f);
    pos_ = 0;
    filled_ = 0;
    bestState_ = 0;
    gain_ = 0;
}

std::optional<int> PskTrellis::step(cfloat y, float amp)
{
    // State = memory * 4 + phase of the last symbol in quarter turns.
    std::fill(next_.begin(), next_.end(), -1e30f);
    auto &choice = history_[size_t(pos_)];
    const float overlap = isi_ * amp;
    for (int s = 0; s < int(metric_.size()); ++s) {
        const int mem = s >> 2, phase = s & 3;
        const cfloat prev = quarterTurn(phase);
        for (int bit = 0; bit < 2; ++bit) {
            const int reg = mem << 1 | bit;
            const int newPhase = (phase + quarters_[reg]) & 3;
            const int ns = nextMemory_[reg] << 2 | newPhase;
            // Correlation with the symbol, less the part its predecessor adds.
            const cfloat a = quarterTurn(newPhase);
            const float m = metric_[s] + (std::conj(a) * (y - overlap * prev)).real();
            if (m > next_[ns]) {
                next_[ns] = m;
                choice[ns] = {uint8_t(s), uint8_t(bit)};
            }
        }
    }
    bestState_ = int(std::max_element(next_.begin(), next_.end()) - next_.begin());
    const float best = next_[bestState_];
    gain_ = amp > 0 ? best / amp : 0;
    // Metrics stay measured from the best, so the next step's best is that symbol's gain alone;
    // the floor keeps unreached states finite.
    for (size_t s = 0; s < metric_.size(); ++s) metric_[s] = std::max(next_[s] - best, -1e6f);
    pos_ = (pos_ + 1) % depth_;
    // The first bit comes out on the depth-th symbol, then one per step, chosen depth symbols
    // back.
    if (++filled_ < depth_) return std::nullopt;
    int state = bestState_;
    int idx = (pos_ - 1 + depth_) % depth_;
    for (int i = 0; i < depth_ - 1; ++i) {
        state = history_[size_t(idx)][size_t(state)].from;
        idx = (idx - 1 + depth_) % depth_;
    }
    return history_[size_t(idx)][size_t(state)].bit;
}

} // namespace kjz::modem

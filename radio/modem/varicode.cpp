#include "radio/modem/varicode.h"

#include <array>
#include <set>
#include <vector>

namespace kjz::modem {

namespace {

// G3PLX's table for ASCII 0..127.
const char *const kPskAscii[128] = {
    "1010101011", "1011011011", "1011101101", "1101110111", "1011101011", "1101011111",
    "1011101111", "1011111101", "1011111111", "11101111", "11101", "1101101111",
    "1011011101", "11111", "1101110101", "1110101011", "1011110111", "1011110101",
    "1110101101", "1110101111", "1101011011", "1101101011", "1101101101", "1101010111",
    "1101111011", "1101111101", "1110110111", "1101010101", "1101011101", "1110111011",
    "1011111011", "1101111111", "1", "111111111", "101011111", "111110101",
    "111011011", "1011010101", "1010111011", "101111111", "11111011", "11110111",
    "101101111", "111011111", "1110101", "110101", "1010111", "110101111",
    "10110111", "10111101", "11101101", "11111111", "101110111", "101011011",
    "101101011", "110101101", "110101011", "110110111", "11110101", "110111101",
    "111101101", "1010101", "111010111", "1010101111", "1010111101", "1111101",
    "11101011", "10101101", "10110101", "1110111", "11011011", "11111101",
    "101010101", "1111111", "111111101", "101111101", "11010111", "10111011",
    "11011101", "10101011", "11010101", "111011101", "10101111", "1101111",
    "1101101", "101010111", "110110101", "101011101", "101110101", "101111011",
    "1010101101", "111110111", "111101111", "111111011", "1010111111", "101101101",
    "1011011111", "1011", "1011111", "101111", "101101", "11",
    "111101", "1011011", "101011", "1101", "111101011", "10111111",
    "11011", "111011", "1111", "111", "111111", "110111111",
    "10101", "10111", "101", "110111", "1111011", "1101011",
    "11011111", "1011101", "111010101", "1010110111", "110111011", "1010110101",
    "1011010111", "1110110101"};

// IZ8BLY's table for 0..255, each code written as a binary number.
const uint16_t kMfskCodes[256] = {
    0x75C, 0x760, 0x768, 0x76C, 0x770, 0x774, 0x778, 0x77C, 0x0A8, 0x780, 0x7A0, 0x7A8,
    0x7AC, 0x0AC, 0x7B0, 0x7B4, 0x7B8, 0x7BC, 0x7C0, 0x7D0, 0x7D4, 0x7D8, 0x7DC, 0x7E0,
    0x7E8, 0x7EC, 0x7F0, 0x7F4, 0x7F8, 0x7FC, 0x800, 0xA00, 0x004, 0x1C0, 0x1FC, 0x2D8,
    0x2A8, 0x2A0, 0x200, 0x1BC, 0x1F4, 0x1F0, 0x2B4, 0x1E0, 0x0A0, 0x1D8, 0x1D4, 0x1E8,
    0x0E0, 0x0F0, 0x140, 0x154, 0x174, 0x160, 0x16C, 0x1A0, 0x180, 0x1AC, 0x1EC, 0x1F8,
    0x2C0, 0x1DC, 0x2BC, 0x1D0, 0x280, 0x0BC, 0x100, 0x0D4, 0x0DC, 0x0B8, 0x0F8, 0x150,
    0x158, 0x0C0, 0x1B4, 0x17C, 0x0F4, 0x0E8, 0x0FC, 0x0D0, 0x0EC, 0x1B0, 0x0D8, 0x0B4,
    0x0B0, 0x15C, 0x1A8, 0x168, 0x170, 0x178, 0x1B8, 0x2E8, 0x2D0, 0x2EC, 0x2D4, 0x2B0,
    0x2AC, 0x014, 0x060, 0x038, 0x034, 0x008, 0x050, 0x058, 0x030, 0x018, 0x080, 0x070,
    0x02C, 0x040, 0x01C, 0x010, 0x054, 0x078, 0x020, 0x028, 0x00C, 0x03C, 0x06C, 0x068,
    0x074, 0x05C, 0x07C, 0x2DC, 0x2B8, 0x2E0, 0x2F0, 0xA80, 0xAA0, 0xAA8, 0xAAC, 0xAB0,
    0xAB4, 0xAB8, 0xABC, 0xAC0, 0xAD0, 0xAD4, 0xAD8, 0xADC, 0xAE0, 0xAE8, 0xAEC, 0xAF0,
    0xAF4, 0xAF8, 0xAFC, 0xB00, 0xB40, 0xB50, 0xB54, 0xB58, 0xB5C, 0xB60, 0xB68, 0xB6C,
    0xB70, 0xB74, 0xB78, 0xB7C, 0x2F4, 0x2F8, 0x2FC, 0x300, 0x340, 0x350, 0x354, 0x358,
    0x35C, 0x360, 0x368, 0x36C, 0x370, 0x374, 0x378, 0x37C, 0x380, 0x3A0, 0x3A8, 0x3AC,
    0x3B0, 0x3B4, 0x3B8, 0x3BC, 0x3C0, 0x3D0, 0x3D4, 0x3D8, 0x3DC, 0x3E0, 0x3E8, 0x3EC,
    0x3F0, 0x3F4, 0x3F8, 0x3FC, 0x400, 0x500, 0x540, 0x550, 0x554, 0x558, 0x55C, 0x560,
    0x568, 0x56C, 0x570, 0x574, 0x578, 0x57C, 0x580, 0x5A0, 0x5A8, 0x5AC, 0x5B0, 0x5B4,
    0x5B8, 0x5BC, 0x5C0, 0x5D0, 0x5D4, 0x5D8, 0x5DC, 0x5E0, 0x5E8, 0x5EC, 0x5F0, 0x5F4,
    0x5F8, 0x5FC, 0x600, 0x680, 0x6A0, 0x6A8, 0x6AC, 0x6B0, 0x6B4, 0x6B8, 0x6BC, 0x6C0,
    0x6D0, 0x6D4, 0x6D8, 0x6DC, 0x6E0, 0x6E8, 0x6EC, 0x6F0, 0x6F4, 0x6F8, 0x6FC, 0x700,
    0x740, 0x750, 0x754, 0x758};

std::string binary(uint32_t v)
{
    std::string s;
    for (; v; v >>= 1) s.insert(s.begin(), char('0' + (v & 1)));
    return s;
}

uint32_t value(const std::string &bits)
{
    uint32_t v = 0;
    for (char c : bits) v = (v << 1) | uint32_t(c == '1');
    return v;
}

struct Table
{
    std::array<std::string, 256> codes;
    std::vector<int16_t> byValue = std::vector<int16_t>(1 << 13, -1);

    void index()
    {
        for (int i = 0; i < 256; ++i) byValue[value(codes[i])] = int16_t(i);
    }
};

const Table &pskTable()
{
    static const Table table = [] {
        Table t;
        std::set<std::string> used;
        for (int i = 0; i < 128; ++i) {
            t.codes[i] = kPskAscii[i];
            used.insert(t.codes[i]);
        }
        int next = 128;
        for (int len = 1; next < 256; ++len) {
            for (uint32_t v = 1u << (len - 1); v < (1u << len) && next < 256; ++v) {
                const std::string s = binary(v);
                if (s.back() == '1' && s.find("00") == std::string::npos && !used.count(s))
                    t.codes[next++] = s;
            }
        }
        t.index();
        return t;
    }();
    return table;
}

const Table &mfskTable()
{
    static const Table table = [] {
        Table t;
        for (int i = 0; i < 256; ++i) t.codes[i] = binary(kMfskCodes[i]);
        t.index();
        return t;
    }();
    return table;
}

std::optional<uint8_t> lookup(const Table &t, uint32_t code)
{
    if (code >= t.byValue.size() || t.byValue[code] < 0) return std::nullopt;
    return uint8_t(t.byValue[code]);
}

} // namespace

const std::string &pskVaricode(uint8_t byte)
{
    return pskTable().codes[byte];
}

std::optional<uint8_t> PskVaricodeDecoder::push(int bit)
{
    reg_ = (reg_ << 1) | uint32_t(bit & 1);
    if ((reg_ & 3) != 0) {
        if (reg_ >= (1u << 16)) reg_ = 0; // noise: no code is this long
        return std::nullopt;
    }
    const uint32_t code = reg_ >> 2;
    reg_ = 0;
    if (code == 0) return std::nullopt;
    return lookup(pskTable(), code);
}

bool CarrierDetect::push(int bit, float quality)
{
    zeros_ = bit ? 0 : zeros_ + 1;
    ones_ = bit ? ones_ + 1 : 0;
    // After a steady carrier (the end of an over) or a lost signal, only idle or
    // a signal that first went away turns decoding on again.
    if (ones_ >= 24) {
        on_ = false;
        heldOff_ = true;
    }
    if (quality < 0.0f) {
        on_ = false;
        heldOff_ = false;
    }
    if (zeros_ >= (idle_ ? 4 : 16)) {
        on_ = true;
        heldOff_ = false;
        idle_ = false;
    } else if (!heldOff_ && quality > 0.5f) {
        on_ = true;
    }
    return on_;
}

void CarrierDetect::reset()
{
    lost();
    heldOff_ = true;
}

void CarrierDetect::lost()
{
    on_ = false;
    heldOff_ = false;
    idle_ = false;
    zeros_ = ones_ = 0;
}

std::optional<uint8_t> decodeWhileDetected(CarrierDetect &dcd, PskVaricodeDecoder &decoder, int bit, float quality)
{
    if (!dcd.push(bit, quality)) {
        decoder.reset();
        return std::nullopt;
    }
    return decoder.push(bit);
}

const std::string &mfskVaricode(uint8_t byte)
{
    return mfskTable().codes[byte];
}

std::optional<uint8_t> MfskVaricodeDecoder::push(int bit)
{
    reg_ = (reg_ << 1) | uint32_t(bit & 1);
    if ((reg_ & 7) != 1) {
        if (reg_ >= (1u << 16)) reg_ = 0;
        return std::nullopt;
    }
    const uint32_t code = reg_ >> 1;
    reg_ = 1;
    return lookup(mfskTable(), code);
}

} // namespace kjz::modem

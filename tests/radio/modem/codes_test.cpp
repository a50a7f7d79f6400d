/*
 * These tests exercise the modem's coding layers one at a time, with no audio path: the PSK and
 * MFSK varicodes, the carrier detector, Baudot shifting, the convolutional code with its Viterbi
 * decoder, received-byte text decoding, the MFSK tone mapping and interleaver, and the MFSK
 * end-of-over framing. Each test builds fresh encoders or decoders, feeds them bits, bytes or
 * symbols one call at a time, and compares what comes out.
 */
#include "radio/modem/baudot.h"
#include "radio/modem/mfsk_interleaver.h"
#include "radio/modem/mfsk_modem.h"
#include "radio/modem/text_codec.h"
#include "radio/modem/varicode.h"
#include "radio/modem/varicode_stream.h"
#include "radio/modem/viterbi.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

namespace {

using namespace kjz::modem;

TEST(Varicode, PskTableAndItsExtension)
{
    EXPECT_EQ(pskVaricode(' '), "1");
    EXPECT_EQ(pskVaricode('e'), "11");
    EXPECT_EQ(pskVaricode('E'), "1110111");
    EXPECT_EQ(pskVaricode('\r'), "11111");
    EXPECT_EQ(pskVaricode(128), "1110111101");
    EXPECT_EQ(pskVaricode(143), "10101010101");
    EXPECT_EQ(pskVaricode(255), "101101011011");
}

// Each PSK code must be free of "00", because two zeros are what end a character; appending "00"
// is what makes the decoder's last push return the byte.
TEST(Varicode, EveryByteDecodesBack)
{
    PskVaricodeDecoder psk;
    MfskVaricodeDecoder mfsk;
    for (int b = 0; b < 256; ++b) {
        std::string bits = pskVaricode(uint8_t(b));
        EXPECT_EQ(bits.find("00"), std::string::npos) << b;
        std::optional<uint8_t> got;
        for (char c : bits + "00") got = psk.push(c - '0');
        EXPECT_EQ(got, uint8_t(b));
        // MFSK codes follow each other; the next code's first 1 ends this one.
        std::optional<uint8_t> m;
        // Pushing a trailing 1 stands in for the start of the next code, and reset clears the
        // decoder before the next byte.
        for (char c : mfskVaricode(uint8_t(b)) + "1") m = mfsk.push(c - '0');
        EXPECT_EQ(m, uint8_t(b));
        mfsk.reset();
    }
    EXPECT_EQ(mfskVaricode(' '), "100");
    EXPECT_EQ(mfskVaricode('e'), "1000");
}

TEST(Varicode, CarrierDetectIgnoresNoiseAndSteadyCarrier)
{
    // The sequence checks state carried between pushes: 17 zero bits at level 0.5 turn detection
    // on, and a long steady run of ones at full level then reads as carrier rather than signal.
    CarrierDetect dcd;
    EXPECT_FALSE(dcd.push(1, 0.0f));
    for (int i = 0; i < 16; ++i) dcd.push(0, 0.5f);
    EXPECT_TRUE(dcd.push(0, 0.5f));
    for (int i = 0; i < 24; ++i) dcd.push(1, 1.0f);
    EXPECT_FALSE(dcd.push(0, 1.0f)); // held off after the end of an over
    EXPECT_FALSE(dcd.push(0, -0.1f));
    EXPECT_TRUE(dcd.push(1, 0.9f));  // a new clean signal
}

TEST(Baudot, ShiftsAndUnshiftOnSpace)
{
    BaudotEncoder enc;
    BaudotDecoder dec;
    std::string out;
    // Lower-case input comes back upper-case, so the encoder folds case before looking up codes.
    for (char c : std::string("cq 599 de ea1abc?\r\n")) {
        for (uint8_t code : enc.encode(uint8_t(c)))
            if (auto ch = dec.decode(code)) out += char(*ch);
    }
    EXPECT_EQ(out, "CQ 599 DE EA1ABC?\r\n");
    // Figures after a space need their shift again.
    enc.reset();
    // Each call returns every code needed for that character: '1' needs a figures shift and its
    // own code, which gives 2; the space gives 1; '2' needs the shift again after the space, which
    // gives 2; a character with no Baudot code gives none.
    const auto a = enc.encode('1');
    const auto b = enc.encode(' ');
    const auto c = enc.encode('2');
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(c.size(), 2u);
    EXPECT_TRUE(enc.encode('~').empty());
}

TEST(Viterbi, CorrectsScatteredErrors)
{
    for (ConvCode code : {kQpskCode, kMfskCode}) {
        ConvEncoder enc(code);
        ViterbiDecoder dec(code, 45);
        std::mt19937 rng(7);
        std::vector<int> sent, got;
        for (int i = 0; i < 400; ++i) {
            const int bit = int(rng() & 1);
            sent.push_back(bit);
            const int sym = enc.encode(bit);
            // Each soft value is +1 or -1 for one bit of the 2-bit encoder output, with bit 0 in
            // soft[0] and bit 1 in soft[1].
            float soft[2] = {(sym & 1) ? 1.0f : -1.0f, (sym & 2) ? 1.0f : -1.0f};
            // About one symbol in 17 has its first bit inverted, starting at i = 5.
            if (i % 17 == 5) soft[0] = -soft[0]; // a flipped bit now and then
            float metric[4];
            // The metric for each candidate symbol s is the correlation of the soft values with
            // the ±1 pattern of s; for example, an unflipped sym of 3 gives metric[3] = 2 and
            // metric[0] = -2.
            for (int s = 0; s < 4; ++s)
                metric[s] = soft[0] * ((s & 1) ? 1 : -1) + soft[1] * ((s & 2) ? 1 : -1);
            if (auto b = dec.step(metric)) got.push_back(*b);
        }
        // The decoder returns nothing for its first 44 steps, so 400 input bits give 356 outputs,
        // and output i must equal input bit i.
        ASSERT_EQ(got.size(), sent.size() - 44);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), sent.begin())) << code.k;
    }
}

TEST(ReceivedText, Utf8BeyondAsciiElseTheCharacterSet)
{
    struct Case
    {
        int charset;
        const char *bytes;
        const char *shown; // UTF-8
    };
    const Case cases[] = {
        {0, "a\xC3\xB1o", "año"},                 // what other programs send
        {0, "a\xF1o", "año"},                      // Windows-1252
        {0, "\xE2\x82\xAC \x80", "€ €"},
        {0, "\xF0\x9F\x98\x80.", "\xF0\x9F\x98\x80."}, // beyond the basic plane
        {0, "\xC3(", "Ã("},                        // broken off
        {0, "\xE2\x82" "A", "â‚A"},
        {0, "\xC0\xAF", "À¯"},                    // overlong form
        {0, "\xED\xA0\x80", "í\xC2\xA0€"},         // a surrogate
        {0, "\xF4\xA5", "ô¥"},                     // would be beyond U+10FFFF
        {1, "a\xC3\xB1o", "año"},                 // the system's own set, UTF-8
        {1, "a\xF1o", "año"},                      // and an older program's ANSI
        {204, "\xEF\xF0\xE8 ", "при "},             // Windows-1251
        {204, "\xD0\xBF", "п"},
        {134, "\xD6\xD0 ", "中 "},                  // GBK
    };
    for (const Case &c : cases) {
        ReceiveDecoder decoder(c.charset);
        QString shown;
        // Bytes are fed one at a time, so any multi-byte sequence has to be held inside the
        // decoder between calls; pending must be false once the last byte has gone in.
        for (const char *p = c.bytes; *p; ++p) shown += decoder.decode(quint8(*p));
        EXPECT_EQ(shown.toStdString(), std::string(c.shown)) << c.bytes;
        EXPECT_FALSE(decoder.pending()) << c.bytes;
    }
    // A sequence the sender never finished is shown once given up on.
    ReceiveDecoder decoder(0);
    // A lone lead byte is held back rather than shown, and it is released only when flush is
    // called.
    EXPECT_EQ(decoder.decode(0xC3), QString());
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.flush(), QString::fromUtf8("Ã"));
    EXPECT_FALSE(decoder.pending());
}

TEST(MfskTones, BitsAreReadAsAGrayCodeWord)
{
    // The tone for each 4-bit symbol of MFSK16 as the stations on the air send it.
    const int usb[16] = {0, 1, 3, 2, 7, 6, 4, 5, 15, 14, 12, 13, 8, 9, 11, 10};
    for (int bits = 0; bits < 16; ++bits) {
        EXPECT_EQ(mfskTone(bits, 16, false), usb[bits]) << bits;
        // The third argument mirrors the mapping: with 16 tones, tone t becomes 15 - t.
        EXPECT_EQ(mfskTone(bits, 16, true), 15 - usb[bits]) << bits;
    }
    // Every tone count: each tone used once, and a tone's neighbour one bit away.
    for (int tones : {8, 16, 32}) {
        std::vector<int> bitsOf(size_t(tones), -1);
        // bitsOf inverts the mapping from tone to symbol bits; an entry still at -1 would mean
        // some tone is never produced.
        for (int bits = 0; bits < tones; ++bits) bitsOf[size_t(mfskTone(bits, tones, false))] = bits;
        for (int t = 0; t + 1 < tones; ++t) {
            ASSERT_GE(bitsOf[size_t(t)], 0) << tones << " tones, tone " << t;
            EXPECT_EQ(std::popcount(unsigned(bitsOf[size_t(t)] ^ bitsOf[size_t(t + 1)])), 1) << tones << " tones, tone " << t;
        }
    }
}

TEST(MfskInterleaver, ReverseUndoesForwardAfterItsDelay)
{
    const int size = 4, depth = 10;
    MfskInterleaver fwd(size, depth, MfskInterleaver::Forward);
    MfskInterleaver rev(size, depth, MfskInterleaver::Reverse);
    // With 4 rows and depth 10, the delay is 10 * 3 = 30, so out[30] must equal in[0].
    const int delay = depth * (size - 1);
    std::vector<std::vector<float>> in, out;
    for (int n = 0; n < 100; ++n) {
        std::vector<float> sym{float(n % 2), float(n % 3 == 0), float(n % 5 == 0), float(n % 7 == 0)};
        in.push_back(sym);
        fwd.apply(sym.data());
        // Both stages work in place on the same buffer, so sym arrives at rev already interleaved.
        rev.apply(sym.data());
        out.push_back(sym);
    }
    for (int n = delay; n < 100; ++n) EXPECT_EQ(out[n], in[n - delay]) << n;
}

TEST(MfskFraming, AnOverEndsAsFldigisDo)
{
    // After the text: CR, EOT, CR, a one that completes the last of them at
    // the far end, then only zeros, which decode to nothing.
    struct Text : TxSource
    {
        std::string left = "cq k";
        int nextByte() override
        {
            // Returning -1 tells the stream the text has run out, and ending() reports the same
            // condition so the closing sequence can begin.
            if (left.empty()) return -1;
            const int b = uint8_t(left.front());
            left.erase(0, 1);
            return b;
        }
        bool ending() const override { return left.empty(); }
        void byteSent(uint8_t) override {}
    } text;
    // The second argument to mfskFraming is the same 107 that sets the run of zeros expected in
    // end.
    VaricodeStream stream(&text, mfskFraming(40, 107));
    std::string bits;
    for (int b; (b = stream.next()) >= 0;) bits += char('0' + b);
    const std::string end = mfskVaricode('\r') + mfskVaricode(4) + mfskVaricode('\r') + "1" + std::string(107, '0');
    ASSERT_GE(bits.size(), end.size());
    EXPECT_EQ(bits.substr(bits.size() - end.size()), end);
    MfskVaricodeDecoder decoder;
    std::string read;
    for (char b : bits)
        if (const auto byte = decoder.push(b - '0'); byte && *byte) read += char(*byte);
    EXPECT_EQ(read, "cq k\r\x04\r");
}

} // namespace

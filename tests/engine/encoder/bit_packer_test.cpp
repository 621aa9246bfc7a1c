// The bit packer against an independent bit-string of the same fields.
#include "engine/encoder/bit_packer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/encoder/encoder_engine.h"

using namespace ossra::enc;

namespace {

// Builds the reference string one bit at a time, highest first, so 5 in width 4 becomes "0101". A
// width of 0 gives an empty string.
std::string bits_of(uint32_t value, int width) {
    std::string s;
    for (int i = width - 1; i >= 0; --i) s += (value >> i & 1) ? '1' : '0';
    return s;
}

// Words before pkptr are complete. The unfinished word waits in pkdata with its bits at the high
// end, so the first pkbitptr characters of its 16 are the valid ones.
std::string packed_bits(const EncoderState& st) {
    std::string s;
    for (const uint16_t* w = st.pkbuf; w < st.pkptr; ++w) s += bits_of(*w, 16);
    return s + bits_of(st.pkdata, 16).substr(0, st.pkbitptr);
}

}  // namespace

TEST(BitPacker, FieldsRunAcrossWordsMostSignificantBitFirst) {
    auto state = new_encoder_state();
    EncoderState& st = *state;
    std::mt19937 rng(12345);
    pack_start(st);
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const int width = static_cast<int>(rng() % 17);
        const int value = static_cast<int>(rng() & 0xFFFF);
        if (rng() & 1) {
            bitpac_rj(st, value, width);  // the low bits
            expected += bits_of(static_cast<uint32_t>(value) & ((1u << width) - 1), width);
        } else {
            bitpac_lj(st, value, width);  // the high bits
            // The value is at most 0xFFFF, so width 0 shifts every bit out and adds nothing, like
            // the mask in the branch above.
            expected += bits_of(static_cast<uint32_t>(value) >> (16 - width), width);
        }
    }
    // 37 bits are more than two words, so the zeros must cross word boundaries wherever the random
    // fields stopped.
    pack_zeros(st, 37);
    expected += std::string(37, '0');
    EXPECT_EQ(packed_bits(st), expected);
    EXPECT_EQ(pack_position(st), static_cast<int>(expected.size()));
    EXPECT_EQ(st.pkerror, 0);
}

TEST(BitPacker, BadWidthsAndOverrunsMarkTheFrame) {
    auto state = new_encoder_state();
    EncoderState& st = *state;
    pack_start(st);
    bitpac_rj(st, 1, 17);
    EXPECT_EQ(st.pkerror, 1);

    // Cleared by hand, so that the error checked below can only come from the overrun.
    st.pkerror = 0;
    pack_start(st);
    pack_zeros(st, 16 * kMaxFrameWords + 40);  // beyond the largest frame: nothing is stored past it
    EXPECT_EQ(st.pkerror, 1);
    EXPECT_EQ(st.pkptr, st.pkbuf + kMaxFrameWords);
}

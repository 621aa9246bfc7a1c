// Mantissa codes against the A/52 dequantisers and the grouping of 3-, 5- and 11-level codes across
// channels.
#include "engine/encoder/quantisation.h"

#include <gtest/gtest.h>

#include "engine/common/mantissa_tables.h"
#include "engine/encoder/bit_packer.h"

using namespace ossra::enc;
using ossra::common::qntztab;

namespace {

// What an A/52 decoder makes of a (left-justified) code of bap 3, 5 or 6..15: the symmetric level, or the
// two's-complement fraction.
double dequantise(int bap, int16_t code) {
    switch (bap) {
        case 3: return ossra::common::qntz7lev[static_cast<uint16_t>(code) >> 13];
        case 5: return ossra::common::qntz15lev[static_cast<uint16_t>(code) >> 12];
        default: return code / 32768.0;
    }
}

struct Engine {
    EncoderStatePtr state = new_encoder_state();
    EncoderState& st = *state;
};

int16_t quantise_one(EncoderState& st, double coefficient, int exponent, int bap) {
    const int16_t e = static_cast<int16_t>(exponent), b = static_cast<int16_t>(bap);
    int16_t code = 0;
    uint8_t width = 0;
    st.count3 = st.count5 = st.count11 = 0;
    qntmants(st, &coefficient, &e, &b, &code, &width, 0, 1);
    EXPECT_EQ(width, qntztab[bap]);
    return code;
}

}  // namespace

TEST(Quantisation, CodesDequantiseWithinHalfAStep) {
    Engine e;
    for (int bap : {3, 5, 6, 9, 12, 14, 15}) {
        const double step = bap == 3 ? 2.0 / 7 : bap == 5 ? 2.0 / 15 : 1.0 / (1 << (qntztab[bap] - 1));
        for (double x = -1.0; x < 1.0; x += 0.00731) {
            SCOPED_TRACE("bap " + std::to_string(bap) + " x " + std::to_string(x));
            // The same mantissa from a coefficient of a quarter and exponent 2.
            const int16_t code = quantise_one(e.st, x / 4, 2, bap);
            const double top = bap <= 5 ? 1.0 - step / 2 : 1.0 - step;  // the largest level
            const double expected = x > top ? top : x;
            EXPECT_NEAR(dequantise(bap, code), expected, step / 2 + 1e-12);
            EXPECT_EQ(code & ~(0xFFFF0000 >> qntztab[bap]) & 0xFFFF, 0) << "code bits below the field";
        }
    }
}

TEST(Quantisation, EdgeCodes) {
    Engine e;
    struct Case {
        double x;
        int bap;
        uint16_t code;
    } cases[] = {
        {0.99999, 15, 0x7FFF}, {-1.0, 15, 0x8000}, {0.5, 6, 8 << 11}, {-0.4, 3, 2 << 13}, {0.0, 5, 7 << 12},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<uint16_t>(quantise_one(e.st, c.x, 0, c.bap)), c.code) << c.x;
}

TEST(Quantisation, GroupsSpanChannelsAndCloseWithZeroCodes) {
    Engine e;
    EncoderState& st = e.st;
    st.nfchans = 2;
    st.endmant[0][0] = st.endmant[0][1] = 4;
    // Channel 0: bins 2, 3 of bap 1 (values -0.4, 0: levels 0, 1); channel 1: bin 0 of bap 1 (0.4: level 2)
    // closes that group; bins 1, 2 of bap 2 and bin 3 of bap 4 stay open to the end of the block.
    const double tc0[4] = {0, 0, -0.4, 0.0}, tc1[4] = {0.4, 0.79, -0.79, 0.0};
    const int16_t bap0[4] = {0, 0, 1, 1}, bap1[4] = {1, 2, 2, 4};
    for (int k = 0; k < 4; ++k) {
        st.tc[0][0][k] = tc0[k], st.tc[0][1][k] = tc1[k];
        (*st.bap)[0][0][k] = bap0[k], (*st.bap)[0][1][k] = bap1[k];
    }
    qntz(st, 0);
    EXPECT_EQ(st.mant[0][2], (9 * 0 + 3 * 1 + 2) << 11);
    EXPECT_EQ(st.mant[0][3], 0);
    EXPECT_EQ(st.mant[1][0], 0);
    // 5-level: 0.79 is 4, -0.79 is 0, the missing third 2; 11-level: 0 is 5, the missing second 5.
    EXPECT_EQ(static_cast<uint16_t>(st.mant[1][1]), (25 * 4 + 5 * 0 + 2) << 9);
    EXPECT_EQ(st.mant[1][3], (11 * 5 + 5) << 9);

    // Each group is written once, at its first member: 5 + 7 + 7 bits.
    pack_start(st);
    st.count3 = st.count5 = st.count11 = 0;
    pacmants(st, st.mant[0], st.mantwidth[0], (*st.bap)[0][0], 0, 4);
    pacmants(st, st.mant[1], st.mantwidth[1], (*st.bap)[0][1], 0, 4);
    EXPECT_EQ(pack_position(st), 5 + 7 + 7);
    EXPECT_EQ(st.pkbuf[0] >> 11, 9 * 0 + 3 * 1 + 2);
}

TEST(Quantisation, TwoThreeLevelMantissasMakeOneGroup) {
    Engine e;
    EncoderState& st = e.st;
    st.nfchans = 1;
    st.endmant[0][0] = 2;
    st.tc[0][0][0] = 0.4, st.tc[0][0][1] = -0.4;
    (*st.bap)[0][0][0] = (*st.bap)[0][0][1] = 1;
    qntz(st, 0);
    EXPECT_EQ(static_cast<uint16_t>(st.mant[0][0]), (9 * 2 + 3 * 0 + 1) << 11);
}

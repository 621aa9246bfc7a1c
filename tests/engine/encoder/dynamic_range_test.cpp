// Dynamic-range words: word formats against the A/52 gain they decode to, profile smoothing, clip limits,
// and the words the engine sends.
#include "engine/encoder/dynamic_range.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/fixed_point.h"
#include "engine/encoder/level_analysis.h"
#include "tests/engine/encoder/engine_harness.h"
#include "tests/support/stream_checker.h"

using namespace ossra::enc;
using namespace ossra::enc::test;
using ossra::common::DSPlog;

namespace {

// The gain in dB an A/52 decoder applies for a dynrng code (X 3 bits signed, Y 5 bits: 2^(X+1) x 0.1YYYYY)
// and for a compr code (X 4 bits signed, Y 4 bits: 2^(X+1) x 0.1YYYY).
double dynrng_db(int code) {
    const int x = (code >> 5) >= 4 ? (code >> 5) - 8 : code >> 5;
    return gain_db(std::ldexp((32 + (code & 31)) / 64.0, x + 1));
}

double compr_db(int code) {
    const int x = (code >> 4) >= 8 ? (code >> 4) - 16 : code >> 4;
    return gain_db(std::ldexp((16 + (code & 15)) / 32.0, x + 1));
}

constexpr double kDbPerGainValue = 48.16479930623699;  // gain value 1.0: eight doublings

}  // namespace

TEST(DynamicRange, WordsDecodeToTheirGain) {
    EXPECT_EQ(fmt_dynrng(0.125) >> 8 & 0xFF, 0x20);  // +6.02 dB: X 1, Y 0
    EXPECT_EQ(fmt_dynrng(0.0) & 0xFFFF, 0);
    EXPECT_EQ(fmt_dynrng(-0.5) >> 8 & 0xFF, 0x80);                                // -24.08 dB
    EXPECT_EQ(fmt_dynrng(-0.9) >> 8 & 0xFF, 0x80);                                // saturated
    EXPECT_EQ(fmt_compr(-1.0) >> 8 & 0xFF, 0x80);                                 // -48.16 dB
    EXPECT_EQ(fmt_compr(0.0) & 0xFFFF, 0xFF00);                                   // 0 dB is sent as -0.28 dB
    for (int16_t w : {fmt_dynrng(0.1), fmt_compr(-0.3)}) EXPECT_EQ(w & 0xFF, 0);  // the code is the high byte
    // Over the whole range the code is within a step of the requested gain (the steps are 0.27 dB and
    // 0.53 dB at their coarsest; the mantissa comes from a quadratic, so not always the nearest).
    for (double g = -0.5; g < 0.49; g += 0.0013)
        EXPECT_NEAR(dynrng_db(fmt_dynrng(g) >> 8 & 0xFF), g * kDbPerGainValue, 0.2) << g;
    for (double g = -0.99; g < 0.98; g += 0.0021) {
        const int code = fmt_compr(g) >> 8 & 0xFF;
        EXPECT_NEAR(compr_db(code), g * kDbPerGainValue, code == 0xFF ? 0.5 : 0.3) << g;
    }
}

TEST(DynamicRange, ProfileSmoothingHoldsAfterAnAttack) {
    const COMP_PL* profile = &comp_preset[0];
    double state = 1.0, gain = 0;
    int16_t hold = 0;
    // A loud passage: the gain falls towards the profile's cut.
    for (int i = 0; i < 40; ++i) calc_drc_gain(0.05, profile, 1.0, state, hold, gain);
    EXPECT_LT(gain, -0.3);
    EXPECT_EQ(hold, 10);
    // Then quiet: the release stays frozen for ten steps, then moves.
    const double frozen = gain;
    for (int i = 0; i < 10; ++i) {
        calc_drc_gain(0.3, profile, 1.0, state, hold, gain);
        EXPECT_EQ(gain, frozen) << i;
    }
    calc_drc_gain(0.3, profile, 1.0, state, hold, gain);
    EXPECT_GT(gain, frozen);
    // The limit caps the gain; no profile means unity gain under the limit.
    calc_drc_gain(0.3, profile, -0.2, state, hold, gain);
    EXPECT_LE(gain, -0.2);
    calc_drc_gain(0.3, nullptr, 0.1, state, hold, gain);
    EXPECT_EQ(gain, 0.0);
    EXPECT_EQ(state, 1.0);
    calc_drc_gain(0.3, nullptr, -0.1, state, hold, gain);
    EXPECT_EQ(gain, -0.1);
}

TEST(DynamicRange, ClipLimitDropsAtOnceAndRecoversAfterItsHold) {
    for (auto [step, hold_len] : {std::pair{0.000125, int16_t{30}}, std::pair{0.0015, int16_t{5}}}) {
        double limit = 0;
        int16_t hold = 0;
        calc_clip_gain(0.1, limit, hold, 0.0, step, hold_len);  // target 6 (0.1 - 7/48): a drop
        const double dropped = limit;
        EXPECT_DOUBLE_EQ(dropped, 6 * (0.1 - 0.14583333333333334));
        for (int i = 0; i < hold_len; ++i) {
            calc_clip_gain(0.9, limit, hold, 0.0, step, hold_len);
            EXPECT_EQ(limit, dropped) << i;
        }
        calc_clip_gain(0.9, limit, hold, 0.0, step, hold_len);
        EXPECT_DOUBLE_EQ(limit, dropped + step);
    }
}

TEST(DynamicRange, CallersCurveIsReadWithinItsBounds) {
    // Sixteen points, none at or below the engine's levels: the curve ends at its last point.
    COMP_PL p = comp_preset[0];
    for (int i = 0; i < 16; ++i) p.curve[i] = {2.0 - 0.01 * i, -0.25};
    double state = 1.0, gain = 0;
    int16_t hold = 0;
    for (int i = 0; i < 200; ++i) calc_drc_gain(0.2, &p, 1.0, state, hold, gain);
    EXPECT_NEAR(gain, -0.25, 1e-6);

    EngineHarness h(2, 0, 0, 192);
    h.list.comp_ptr = &p;
    fill_noise(h.pcm[kSlotLeft], 0.1, 3);
    ASSERT_EQ(h.encode().status, kStatusOk);
}

TEST(DynamicRange, WithoutProfileTheWordsAreUnity) {
    EngineHarness h(2, 0, 0, 192);
    fill_noise(h.pcm[kSlotLeft], 0.05, 1);
    fill_noise(h.pcm[kSlotRight], 0.05, 2);
    ASSERT_EQ(h.encode().status, kStatusOk);
    const auto bytes = h.frame_bytes();
    const auto f = ossra::test::check_frame(bytes.data(), bytes.size(), {.require_block_state = false});
    ASSERT_TRUE(f.ok());
    for (const auto& b : f.blocks) EXPECT_EQ(b.dynrnge ? b.dynrng : 0, 0);
    EXPECT_EQ(f.bsi.compre, 1);
    EXPECT_EQ(f.bsi.compr, 0xFF);
}

TEST(DynamicRange, FullScalePeakCutsEvenQuietProgramme) {
    // One full-scale sample per block and silence otherwise: very quiet, but the peak reaches full scale.
    EngineHarness h(2, 0, 0, 192);
    h.set_comp_type(1);
    for (int b = 0; b < kBlocks; ++b) h.pcm[kSlotLeft][b * kBlockSamples + 100] = 1.0;
    ASSERT_EQ(h.encode().status, kStatusOk);
    // The clip target of a full-scale peak at dialnorm 31: 6 (log(peak / 128) - 7/48) - 1/256.
    const double peak = 2 * (0.49975 * 1.0) / 128;
    const double target = 6 * (DSPlog(peak) - 0.14583333333333334) - 1.0 / 256;
    EXPECT_DOUBLE_EQ(h.st.dlim_gain, target);
    EXPECT_NEAR(target, -1.0 / 256, 1e-3);
    const auto bytes = h.frame_bytes();
    const auto f = ossra::test::check_frame(bytes.data(), bytes.size(), {.require_block_state = false});
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f.blocks[0].dynrnge, 1);
    EXPECT_LT(dynrng_db(f.blocks[0].dynrng), 0.0);  // a small cut, not the profile's boost
    EXPECT_GT(dynrng_db(f.blocks[0].dynrng), -0.5);
}

TEST(DynamicRange, LowerDialnormGivesMoreHeadroom) {
    const auto run = [](int dialnorm) {
        EngineHarness h(2, 0, 0, 192);
        h.bsi[1] = static_cast<int16_t>(dialnorm);
        fill_noise(h.pcm[kSlotLeft], 0.01, 4);
        h.encode();
        return std::pair{h.st.log_loudness[3], h.st.maxmix[3]};
    };
    const auto [loud31, peak31] = run(31);
    const auto [loud11, peak11] = run(11);
    EXPECT_DOUBLE_EQ(loud11 - loud31, 20.0 / 144);    // powers take the whole offset
    EXPECT_NEAR(peak11 - peak31, 20.0 / 288, 1e-15);  // amplitudes half of it
    // In the clip limit, 6 x 20/288 in gain value: 20 dB.
    EXPECT_NEAR(6 * (peak11 - peak31) * kDbPerGainValue, 20.07, 0.01);
}

TEST(DynamicRange, AdvancedBlockTakesWordsAndProfilesByType) {
    // dynrng: fixed words (type 255, the entry a pointer); dynrng2 unused outside 1+1; compr: a fixed word
    // (type 255, the entry's low 16 bits); compr2: the caller's profile (type 254, the entry a pointer).
    // Cuts, since the clip limit starts at unity gain.
    static const int16_t fixed[6] = {-0x2000, -0x2000, -0x4000, -0x4000, -0x4000, -0x1000};
    COMP_PL mine = comp_preset[2];
    DRC_BLOCK drc{};
    drc.dynrng_types = 255 | 3 << 8;
    drc.compr_types = 255 | 254 << 8;
    drc.dynrng = reinterpret_cast<intptr_t>(fixed);
    drc.dynrng2 = 0;
    drc.compr = static_cast<uint16_t>(0xF000);
    drc.compr2 = reinterpret_cast<intptr_t>(&mine);
    EngineHarness h(2, 0, 0, 192);
    h.list.codingword |= 1 << 14;  // adv_drc_flag
    h.list.comp_ptr = &drc;
    fill_noise(h.pcm[kSlotLeft], 0.001, 5);
    ASSERT_EQ(h.encode().status, kStatusOk);
    EXPECT_EQ(h.st.compr2_pl, &mine);
    EXPECT_EQ(h.st.dynrng2_pl, &comp_preset[2]);
    EXPECT_EQ(h.st.d2comp_type, 3);
    const auto bytes = h.frame_bytes();
    const auto f = ossra::test::check_frame(bytes.data(), bytes.size(), {.require_block_state = false});
    ASSERT_TRUE(f.ok());
    const int codes[6] = {0xE0, 0xE0, 0xC0, 0xC0, 0xC0, 0xF0};
    const int sent[6] = {1, 0, 1, 0, 0, 1};  // a word goes out where it changes (and in block 0 unless 0)
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(f.blocks[b].dynrnge, sent[b]) << b;
        if (sent[b]) {
            EXPECT_EQ(f.blocks[b].dynrng, codes[b]) << b;
        }
    }
    EXPECT_EQ(f.bsi.compr, 0xF0);
}

// Block levels: peaks over the transform's span, the down-mix peaks a decoder would produce, loudness,
// the RF mono mix, and the response of their filters.
#include "engine/encoder/level_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/fixed_point.h"
#include "engine/encoder/input_filters.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;
using ossra::common::DSPlog;
using ossra::common::DSPmaxabs;
using ossra::common::kFracMax;

TEST(LevelAnalysis, FilterTables) {
    const double rates[3] = {48000, 44100, 32000};
    for (int fscod = 0; fscod < 3; ++fscod) {
        SCOPED_TRACE(fscod);
        const double fs = rates[fscod];
        const auto lwf = [&](double hz) { return gain_db(cascade_gain(lwfcoef[fscod], 1, hz / fs)); };
        EXPECT_NEAR(lwf(20), -19, 1.5);
        EXPECT_NEAR(lwf(100), -6, 1);
        for (double hz = 500; hz <= 4000; hz *= 1.1) EXPECT_NEAR(lwf(hz), 0, 0.3) << hz;
        EXPECT_NEAR(lwf(12000), -2.6, 1);
        const auto premph = [&](double hz) { return gain_db(polezero_gain(premphcoeftab[fscod], hz / fs)); };
        for (double hz : {50.0, 200.0, 500.0}) EXPECT_NEAR(premph(hz), -14, 1) << hz;
        EXPECT_NEAR(premph(10000), 0, 1.5);
    }
}

TEST(LevelAnalysis, PeakCoversTheTransformSpan) {
    EngineHarness h(2, 0, 0, 192);
    h.pcm[kSlotLeft][2 * kBlockSamples + 10] = 0.8;  // in block 2 only
    h.encode();
    const double p = 2 * (0.49975 * 0.8);
    const double expected[kBlocks] = {0, 0, p, p, 0, 0};  // block 3's transform still covers block 2
    for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(h.st.maxpcm[b][0], expected[b]) << b;
    EXPECT_EQ(h.st.maxmix[0], kFracMax);  // silence
}

TEST(LevelAnalysis, DownMixPeaksEnterInMultichannelModes) {
    // Left and centre at the same constant: in 3/2 the Lo/Ro and Lt/Rt mixes peak higher than either channel.
    const auto run = [](int acmod) {
        EngineHarness h(acmod, 0, 0, 448);
        std::fill(h.pcm[kSlotLeft].begin(), h.pcm[kSlotLeft].end(), 0.5);
        std::fill(h.pcm[kSlotCentre].begin(), h.pcm[kSlotCentre].end(), 0.5);
        h.encode();
        h.encode();  // the channel delay is filled
        return h.st.maxmix[3];
    };
    const double x = 0.49975 * 0.5;
    const double channel_peak = 2 * x / 128;
    EXPECT_DOUBLE_EQ(run(2), DSPlog(channel_peak));  // 2/0: the channels' own peak (no centre there)
    // 3/2: Lo = L/64 + centre at -3 dB (level code 4), the largest of the mixes.
    const double o = -(1.0 / 32) * -0.3535533905;
    const double lo = (1.0 / 64) * x + o * x;
    EXPECT_GT(lo, channel_peak);
    EXPECT_DOUBLE_EQ(run(7), DSPlog(lo));
}

TEST(LevelAnalysis, KaraokeLoudnessCountsLeftAndRight) {
    const auto run = [](int bsmod) {
        EngineHarness h(7, 0, 0, 448);
        h.bsi[0] = static_cast<int16_t>(bsmod << 8);
        for (int s : {kSlotLeft, kSlotCentre, kSlotRight, kSlotLeftSur}) fill_noise(h.pcm[s], 0.2, s + 1);
        h.encode();
        const auto& lc = h.st.loudness_chan;
        return std::pair{h.st.log_loudness[5], std::array<double, 5>{lc[0], lc[1], lc[2], lc[3], lc[4]}};
    };
    const auto [karaoke_loudness, k] = run(7);
    EXPECT_DOUBLE_EQ(karaoke_loudness, std::min(DSPlog(std::min(k[0] + k[2], kFracMax)), kFracMax));
    const auto [normal_loudness, n] = run(0);
    EXPECT_DOUBLE_EQ(normal_loudness, std::min(DSPlog(std::min(n[0] + n[1] + n[2] + n[3] + n[4], kFracMax)), kFracMax));
    EXPECT_LT(normal_loudness, karaoke_loudness);  // louder counts more channels
}

TEST(LevelAnalysis, RfMixPeak) {
    EngineHarness h(2, 0, 0, 192);
    fill_noise(h.pcm[kSlotLeft], 0.6, 8);
    fill_noise(h.pcm[kSlotRight], 0.6, 9);
    h.encode();
    EXPECT_EQ(h.st.maxrfmix, kFracMax);  // without RF protection

    h.list.filterword |= 1 << 14;
    h.reset();
    h.encode();
    // Filters off and no delay in 2/0: the mono mix of the scaled inputs through the pre-emphasis.
    std::vector<double> mix(kFrameSamples);
    for (int k = 0; k < kFrameSamples; ++k) {
        mix[k] = monomixcoef[kSlotLeft] * (0.49975 * h.pcm[kSlotLeft][k]);
        mix[k] += monomixcoef[kSlotRight] * (0.49975 * h.pcm[kSlotRight][k]);
    }
    double state[2] = {};
    double peak = 0;
    for (int b = 0; b < kBlocks; ++b) {
        polezero(&mix[b * kBlockSamples], 1, &mix[b * kBlockSamples], 1, state, premphcoeftab[0], kBlockSamples);
        peak = std::max(peak, DSPmaxabs(&mix[b * kBlockSamples], 1, kBlockSamples));
    }
    EXPECT_DOUBLE_EQ(h.st.maxrfmix, DSPlog(peak));
}

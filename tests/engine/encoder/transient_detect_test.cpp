// Block-switch and transient flags from the high-frequency peaks, and the dither flags that follow them.
#include "engine/encoder/transient_detect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/fixed_point.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

struct Detector {
    EngineHarness h{2, 0, 0, 192};
    int block = 0;
    Detector() { h.encode(); }  // initialises the histories (silence leaves them at zero)

    // Runs one filtered block through the detector as the driver does; returns {blksw, transflag}.
    std::pair<int, int> run(const std::vector<double>& x) {
        EncoderState& st = h.st;
        const int b = block++ % kBlocks;
        std::copy(x.begin(), x.end(), st.filtbuf[0]);
        st.pcmmeansq[b][0] = ossra::common::DSPmeansq(x.data(), 1, kBlockSamples);
        tr_det(st, b);
        calc_dithflgs(st, b, 0);
        last_dither = st.dithflag[b][0];
        return {st.blksw[b][0], st.transflag[b][0]};
    }
    int last_dither = 0;
};

std::vector<double> silence() { return std::vector<double>(kBlockSamples, 0.0); }

// High-frequency noise: alternating signs with a random magnitude, scaled.
std::vector<double> hf_noise(double amplitude, uint32_t seed) {
    std::vector<double> x(kBlockSamples);
    fill_noise(x, 1.0, seed);
    for (int i = 0; i < kBlockSamples; ++i) x[i] = amplitude * (0.75 + 0.25 * std::abs(x[i])) * (i % 2 ? 1 : -1);
    return x;
}

}  // namespace

TEST(TransientDetect, FlagsByHighFrequencyAttack) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> blocks;  // the last one is judged
        int blksw, transflag, dithflag;
    };
    std::vector<double> burst = silence();
    for (int i = 192; i < kBlockSamples; ++i) burst[i] = (i % 2 ? 0.3 : -0.3);
    const std::vector<double> tone_rise = [] {
        // 200 Hz rising smoothly from 0.05 to 0.99 of full scale over the block.
        std::vector<double> x(kBlockSamples);
        for (int i = 0; i < kBlockSamples; ++i) {
            const double env = 0.05 + 0.94 * (0.5 - 0.5 * std::cos(M_PI * i / kBlockSamples));
            x[i] = 0.49975 * env * std::sin(2 * M_PI * 200 * (kBlockSamples + i) / 48000.0);
        }
        return x;
    }();
    const std::vector<double> tone_before = [] {
        std::vector<double> x(kBlockSamples);
        for (int i = 0; i < kBlockSamples; ++i) x[i] = 0.49975 * 0.05 * std::sin(2 * M_PI * 200 * i / 48000.0);
        return x;
    }();
    const Case cases[] = {
        {"digital silence", {silence(), silence()}, 0, 0, 1},
        {"a burst in the last quarter after silence", {silence(), burst}, 1, 1, 0},
        {"noise five times louder", {hf_noise(0.01, 1), hf_noise(0.01, 2), hf_noise(0.05, 3)}, 0, 1, 1},
        {"the same burst after louder noise", {hf_noise(0.2, 4), hf_noise(0.2, 8), burst}, 0, 0, 1},
        {"a loud rise of a 200 Hz tone", {tone_before, tone_rise}, 0, 0, 1},
        {"steady noise", {hf_noise(0.2, 5), hf_noise(0.2, 6), hf_noise(0.2, 7)}, 0, 0, 1},
        {"a burst below the silence threshold",
         {silence(),
          [&] {
              auto x = burst;
              for (auto& v : x) v *= 0.002;
              return x;
          }()},
         0,
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Detector d;
        std::pair<int, int> flags;
        for (const auto& x : c.blocks) flags = d.run(x);
        EXPECT_EQ(flags.first, c.blksw);
        EXPECT_EQ(flags.second, c.transflag);
        EXPECT_EQ(d.last_dither, c.dithflag);
    }
}

TEST(TransientDetect, DitherOffInASwitchedBlockAndTheNext) {
    EngineHarness h(2, 0, 0, 192);
    h.encode();
    EncoderState& st = h.st;
    st.disabldith[0] = 0;
    const int blksw[kBlocks] = {0, 1, 1, 0, 0, 1};
    const int dither[kBlocks] = {1, 0, 0, 0, 1, 0};
    for (int b = 0; b < kBlocks; ++b) {
        st.blksw[b][0] = static_cast<int16_t>(blksw[b]);
        calc_dithflgs(st, b, 0);
        EXPECT_EQ(st.dithflag[b][0], dither[b]) << b;
    }
    EXPECT_EQ(st.disabldith[0], 1);  // block 0 of the next frame follows a switched block
}

TEST(TransientDetect, HighPassTables) {
    // Gain 0.5 at half the sample rate; -3 dB (against that) near 6.6 kHz at 48 and 44.1 kHz, 6.3 kHz at 32 kHz;
    // almost nothing below 1 kHz.
    const double rates[3] = {48000, 44100, 32000};
    const double corner_hz[3] = {6600, 6600, 6300};
    for (int fscod = 0; fscod < 3; ++fscod) {
        SCOPED_TRACE(fscod);
        const double* c = trhpfcoef[fscod];
        EXPECT_NEAR(cascade_gain(c, 2, 0.5), 0.5, 1e-3);
        double f = 0.5;
        while (cascade_gain(c, 2, f) > 0.5 * std::sqrt(0.5)) f -= 1e-5;
        EXPECT_NEAR(f * rates[fscod], corner_hz[fscod], 250);
        EXPECT_LT(gain_db(cascade_gain(c, 2, 1000 / rates[fscod])), -40);
    }
}

// Input scaling, DC high-pass, channel delay and the low-pass tables.
#include "engine/encoder/input_filters.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

// The two-lane kernels, and the four-lane ones where the processor has AVX.
std::vector<bool> kernels() {
    if (__builtin_cpu_supports("avx")) return {false, true};
    return {false};
}

// Runs the input through the input stage (as every coded channel); returns what coded channel ch put out.
std::vector<double> run_input(EncoderState& st, int ch, const std::vector<double>& input) {
    std::vector<double> out;
    for (size_t b = 0; b * kBlockSamples < input.size(); ++b) {
        const double* src[kMaxChans];
        const int stride[kMaxChans] = {1, 1, 1, 1, 1, 1};
        for (auto& s : src) s = input.data() + b * kBlockSamples;
        hpf(st, src, stride);
        lpf(st);
        out.insert(out.end(), st.filtbuf[ch], st.filtbuf[ch] + kBlockSamples);
    }
    return out;
}

}  // namespace

TEST(InputFilters, ScalingAndDcHighPass) {
    EngineHarness h(2, 0, 0, 192);
    h.encode();  // initialises the histories
    const std::vector<double> ones(40 * kBlockSamples, 1.0);
    h.st.hpfon = 0;
    for (double v : run_input(h.st, 0, ones)) ASSERT_EQ(v, 0.49975);
    h.st.hpfon = 1;
    const auto out = run_input(h.st, 1, ones);
    // y[n] = 0.49975 (1 - 0.0001)^n: a time constant of 10000 samples.
    for (int n : {0, 1, 100, 5000, 10000}) EXPECT_NEAR(out[n], 0.49975 * std::pow(0.9999, n), 1e-12) << n;
    EXPECT_NEAR(out[10000] / out[0], std::exp(-1.0), 1e-4);
}

TEST(InputFilters, DelayKeepsChannelsAligned) {
    struct Case {
        const char* what;
        int acmod, lfeon, ch;
        bool lfelpf;
        int delay;  // -1: low-passed, not delayed
    } cases[] = {
        {"3/2 front channel", 7, 1, 0, false, 380},
        {"3/2 surround", 7, 1, 4, false, 380},
        {"3/0 centre", 3, 0, 1, false, 380},
        {"2/0 channel", 2, 0, 1, false, 0},
        {"1/0 channel", 1, 0, 0, false, 0},
        {"3/2 LFE without its low-pass", 7, 1, 5, false, 380},
        {"3/2 LFE with its low-pass", 7, 1, 5, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(c.acmod, c.lfeon, 0, 448);
        h.encode();
        h.st.lfelpfon = c.lfelpf;
        std::vector<double> impulse(3 * kBlockSamples, 0.0);
        impulse[0] = 1.0;
        const auto out = run_input(h.st, c.ch, impulse);
        if (c.delay >= 0) {
            for (size_t n = 0; n < out.size(); ++n) ASSERT_EQ(out[n], n == size_t(c.delay) ? 0.49975 : 0.0) << n;
        } else {
            EXPECT_GT(std::abs(out[0]), 0.0);  // the filter responds at once
        }
    }
}

TEST(InputFilters, BandwidthLowPassRows) {
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const double* c = bwlpfcoef[row];
        for (int i = 0; i < 15; ++i) EXPECT_LT(std::abs(c[i]), 1.0);
        EXPECT_NEAR(cascade_gain(c, 3, 0), 0.98855, 1e-4);
        // Ripple within 0.1 dB up to the pass-band edge (63 + 12 row) / 512 of the sample rate.
        const double edge = (63 + 12 * row) / 512.0;
        for (double f = 0; f <= edge; f += edge / 200) {
            EXPECT_LE(gain_db(cascade_gain(c, 3, f)), 0.001) << f;
            EXPECT_GE(gain_db(cascade_gain(c, 3, f)), -0.101) << f;
        }
        // -3 dB at 0.1267 of the sample rate for row 0, about 12 transform bins higher per row, 0.4754 for row 15.
        double f3 = edge;
        while (gain_db(cascade_gain(c, 3, f3)) > -3) f3 += 1e-5;
        EXPECT_NEAR(f3, 0.1267 + row * (0.4754 - 0.1267) / 15, 0.003);
        // At least 30 dB down in the stop band.
        for (double f = f3 + 0.03; f <= 0.5; f += 0.001) EXPECT_LE(gain_db(cascade_gain(c, 3, f)), -29.9) << f;
    }
    // Bandwidth code 15: -3 dB near 19.5 kHz at 48 kHz and 13.0 kHz at 32 kHz.
    double f3 = 0.3;
    while (gain_db(cascade_gain(bwlpfcoef[12], 3, f3)) > -3) f3 += 1e-6;
    EXPECT_NEAR(f3 * 48000, 19500, 100);
    EXPECT_NEAR(f3 * 32000, 13000, 100);
}

TEST(InputFilters, LfeLowPass) {
    EXPECT_NEAR(cascade_gain(&lfecoef[0][0], 4, 0), 0.961, 0.001);
    double f3 = 0;
    while (cascade_gain(&lfecoef[0][0], 4, f3) > 0.961 * std::sqrt(0.5)) f3 += 1e-6;
    EXPECT_NEAR(f3, 0.0027, 0.0002);
    EXPECT_LT(gain_db(cascade_gain(&lfecoef[0][0], 4, 0.01)), -30);  // 480 Hz at 48 kHz
}

TEST(InputFilters, ChannelsSideBySideFilterAsEachAlone) {
    // Every channel count and section count the engine runs together, in place as the low-pass does: each
    // channel bit for bit what the plain cascade gives it, its state included.
    const double* coef = bwlpfcoef[7];
    for (const bool avx : kernels()) {
        for (int sections = 1; sections <= 4; ++sections) {
            for (int channels = 1; channels <= kMaxChans; ++channels) {
                SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(sections) + " sections" +
                             (avx ? ", AVX" : ", SSE2"));
                std::vector<std::vector<double>> together(channels), alone(channels);
                std::vector<std::vector<double>> state(channels, std::vector<double>(16)), alone_state = state;
                double* bufs[kMaxChans];
                double* states[kMaxChans];
                for (int c = 0; c < channels; ++c) {
                    together[c].resize(kBlockSamples);
                    fill_noise(together[c], 0.5, 40 + c);
                    alone[c] = together[c];
                    for (int j = 0; j < 16; ++j) state[c][j] = alone_state[c][j] = 0.01 * (c + 1) * (j % 5 - 2);
                    bufs[c] = together[c].data();
                    states[c] = state[c].data();
                }
                biquad_multi(bufs, bufs, states, coef, sections, channels, kBlockSamples, avx);
                for (int c = 0; c < channels; ++c) {
                    biquad(alone[c].data(), 1, alone[c].data(), 1, alone_state[c].data(), coef, sections,
                           kBlockSamples);
                    ASSERT_EQ(together[c], alone[c]) << "channel " << c;
                    ASSERT_EQ(state[c], alone_state[c]) << "channel " << c;
                }
            }
        }
    }
}

TEST(InputFilters, LowPassesOfAllChannelsFilterAsEachAlone) {
    // Odd channel counts with the LFE share a register with it; each channel's block and state still come
    // out as the delay and the plain cascade give them.
    for (const bool avx : kernels()) {
        for (int acmod : {1, 3, 7, 6}) {
            SCOPED_TRACE("acmod " + std::to_string(acmod) + (avx ? ", AVX" : ", SSE2"));
            EngineHarness a(acmod, 1, 0, 448), b(acmod, 1, 0, 448);
            a.st.avx = avx;
            for (EngineHarness* h : {&a, &b}) {
                h->set_filters(true, true, true);
                for (int s = 0; s < kSlots; ++s) fill_noise(h->pcm[s], 0.5, 70 + s);
                h->encode();
                for (int ch = 0; ch < h->st.nchans; ++ch) {
                    std::vector<double> block(kBlockSamples);
                    fill_noise(block, 0.5, 90 + ch);
                    std::copy(block.begin(), block.end(), h->st.filtbuf[ch]);
                }
            }
            EncoderState& st = b.st;
            lpf(a.st);
            const int nf = st.nfchans;
            for (int ch = 0; ch < nf; ++ch) {
                if (acmod >= 3) chan_delay(st, st.filtbuf[ch], ch);
                biquad(st.filtbuf[ch], 1, st.filtbuf[ch], 1, st.bwlpfval[ch], bwlpfcoef[st.audbwcod - 3], 3,
                       kBlockSamples);
            }
            biquad(st.filtbuf[nf], 1, st.filtbuf[nf], 1, st.lfeval, &lfecoef[0][0], 4, kBlockSamples);
            for (int ch = 0; ch <= nf; ++ch)
                ASSERT_TRUE(std::equal(st.filtbuf[ch], st.filtbuf[ch] + kBlockSamples, a.st.filtbuf[ch])) << ch;
            for (int ch = 0; ch < nf; ++ch)
                ASSERT_TRUE(std::equal(st.bwlpfval[ch], st.bwlpfval[ch] + 12, a.st.bwlpfval[ch])) << ch;
            ASSERT_TRUE(std::equal(st.lfeval, st.lfeval + 16, a.st.lfeval));
        }
    }
}

TEST(InputFilters, SectionRecurrences) {
    // One section fed an impulse gives its impulse response: b0, b1 - a1 b0, ...
    const double c[5] = {-0.25, 0.125, 0.5, 0.25, -0.125};  // a1 = -0.5, b1 = 0.5
    double state[4] = {};
    std::vector<double> x(4, 0.0), y(4);
    x[0] = 1;
    biquad(x.data(), 1, y.data(), 1, state, c, 1, 4);
    EXPECT_DOUBLE_EQ(y[0], 0.5);
    EXPECT_DOUBLE_EQ(y[1], 0.5 + 0.5 * 0.5);
    EXPECT_DOUBLE_EQ(y[2], -0.125 + 0.5 * y[1] - 0.125 * y[0]);
    EXPECT_DOUBLE_EQ(y[3], 0.5 * y[2] - 0.125 * y[1]);
    // First order: y = b0 x + b1 x1 - a1 y1.
    const double pz[3] = {-0.5, 0.25, 0.75};
    double pstate[2] = {};
    polezero(x.data(), 1, y.data(), 1, pstate, pz, 3);
    EXPECT_DOUBLE_EQ(y[0], 0.25);
    EXPECT_DOUBLE_EQ(y[1], 0.75 + 0.5 * 0.25);
    EXPECT_DOUBLE_EQ(y[2], 0.5 * y[1]);
}

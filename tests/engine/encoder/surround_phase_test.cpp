// Surround phase function (function 15): the 90-degree shifter against a sine fit, the matching delay of every
// other slot, the attenuation bits, and the shifter table against its defining values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "engine/encoder/fft.h"
#include "engine/encoder/surround_phase.h"
#include "tests/engine/encoder/aux_harness.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

constexpr unsigned kShift = 0x10, kAtten = 0x20;
constexpr unsigned kFramePasses = 2;

// Full-bandwidth slots of each acmod, slot 0 first.
const char* const kModeSlots[8] = {"10100", "01000", "10100", "11100", "10110", "11110", "10111", "11111"};

unsigned mode(int acmod, int lfeon, unsigned bits = 0) { return acmod | lfeon << 3 | bits; }

// Runs `frames` frames of the sine in every slot through function 15; returns the output of slot `slot`.
std::vector<double> run_sine(double hz, double amplitude, unsigned modeword, int slot, int frames) {
    AuxHarness h;
    std::vector<double> out;
    for (int f = 0; f < frames; ++f) {
        for (auto& s : h.src)
            for (int n = 0; n < kFrameSamples; ++n)
                s[n] = amplitude * std::sin(2 * M_PI * hz / 48000 * (f * kFrameSamples + n));
        h.call(kFnPhase90, modeword, kFramePasses);
        out.insert(out.end(), h.dst[slot].begin(), h.dst[slot].end());
    }
    return out;
}

}  // namespace

TEST(SurroundPhase, ShiftsTheSurroundsBy90DegreesAtUnityGain) {
    for (double hz : {200.0, 300.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 15000.0, 19000.0, 20000.0}) {
        const double w = 2 * M_PI * hz / 48000;
        for (int slot : {kSlotLeftSur, kSlotRightSur}) {
            const auto y = run_sine(hz, 0.5, mode(7, 1, kShift), slot, 6);
            const SineFit fit = fit_sine(y, w, kPh90DelaySamples, 2 * kFrameSamples, 6 * kFrameSamples);
            EXPECT_NEAR(fit.gain, 0.5, 0.005) << hz << " Hz";
            EXPECT_NEAR(fit.phase_deg, -90.0, 1.0) << hz << " Hz";
        }
        // The front slots stay in phase, only delayed.
        const auto front = run_sine(hz, 0.5, mode(7, 1, kShift), kSlotCentre, 3);
        for (int n = kPh90DelaySamples; n < 3 * kFrameSamples; n += 97)
            EXPECT_NEAR(front[n], 0.5 * std::sin(w * (n - kPh90DelaySamples)), 1e-12) << hz << " Hz";
    }
}

TEST(SurroundPhase, DelaysEverySlotOfTheModeBy639Samples) {
    for (int acmod = 0; acmod < 8; ++acmod) {
        for (int lfeon = 0; lfeon < 2; ++lfeon) {
            AuxHarness h;
            for (auto& s : h.src) s[100] = 1.0;
            h.call(kFnPhase90, mode(acmod, lfeon), kFramePasses);
            for (int s = 0; s < kSlots; ++s) {
                const bool in_mode = s == kSlotLfe ? lfeon == 1 : kModeSlots[acmod][s] == '1';
                if (!in_mode) {
                    EXPECT_EQ(h.dst[s][0], kMarker) << "acmod " << acmod << " slot " << s;
                    continue;
                }
                for (int n = 0; n < kFrameSamples; ++n)
                    ASSERT_EQ(h.dst[s][n], n == 100 + kPh90DelaySamples ? 1.0 : 0.0)
                        << "acmod " << acmod << " lfeon " << lfeon << " slot " << s << " sample " << n;
            }
        }
    }
}

TEST(SurroundPhase, DelayRunsOnAcrossCallsAndInPlace) {
    // One pass per call, source and destination the same buffer: y[n] = x[n - 639] over the stream.
    AuxHarness h(kPh90PassSamples);
    std::vector<double> in, out;
    for (int call = 0; call < 4; ++call) {
        for (int n = 0; n < kPh90PassSamples; ++n) h.dst[kSlotLeft][n] = std::cos(0.01 * (call * 768 + n)) + n;
        in.insert(in.end(), h.dst[kSlotLeft].begin(), h.dst[kSlotLeft].end());
        h.srcptr[kSlotLeft] = h.dst[kSlotLeft].data();
        h.call(kFnPhase90, mode(2, 0), 1);
        out.insert(out.end(), h.dst[kSlotLeft].begin(), h.dst[kSlotLeft].end());
    }
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_EQ(out[n], n < kPh90DelaySamples ? 0.0 : in[n - kPh90DelaySamples]) << n;
}

TEST(SurroundPhase, ShifterIsTheSpectralProductBitForBit) {
    // Every pass as the transforms define it: history and half the new samples, the forward transform in
    // natural order, the multiplier, the inverse in natural order, 8 times the last 768 values. Both kernels
    // (the transforms never take the spectrum to natural order) must give exactly that, pass after pass.
    for (const bool avx : {false, true}) {
        if (avx && !__builtin_cpu_supports("avx")) continue;
        SCOPED_TRACE(avx ? "AVX kernels" : "SSE2 kernels");
        AuxHarness h;
        h.st.avx = avx;
        std::vector<double> history(1280, 0.0), fft(2048);
        for (int f = 0; f < 3; ++f) {
            fill_noise(h.src[kSlotLeftSur], 0.7, 31 + f);
            if (f == 2) h.src[kSlotLeftSur][700] = 1e-310;  // a subnormal on the way
            h.call(kFnPhase90, mode(4, 0, kShift), kFramePasses);
            for (int p = 0; p < 2; ++p) {
                std::copy(history.begin(), history.end(), fft.begin());
                for (int j = 0; j < 768; ++j) fft[1280 + j] = 0.5 * h.src[kSlotLeftSur][768 * p + j];
                std::copy(fft.begin() + 768, fft.end(), history.begin());
                fft_nr(fft.data(), 1024);
                bitrev(fft.data(), 1024);
                phs_mult(fft.data(), ph90firtab, 1024);
                ifft_nr(fft.data(), 1024);
                bitrev(fft.data(), 1024);
                for (int j = 0; j < 768; ++j)
                    ASSERT_EQ(std::bit_cast<uint64_t>(h.dst[kSlotLeftSur][768 * p + j]),
                              std::bit_cast<uint64_t>(8 * fft[1280 + j]))
                        << "frame " << f << " pass " << p << " sample " << j;
            }
        }
    }
}

TEST(SurroundPhase, AttenuationBits) {
    const struct {
        unsigned bits;
        double gain;
        double phase_deg;
    } cases[] = {
        {0, 1.0, 0.0},
        {kAtten, kSurroundAttenuation, 0.0},
        {kShift, 1.0, -90.0},
        {kShift | kAtten, kSurroundAttenuation, -90.0},
    };
    const double w = 2 * M_PI * 1000 / 48000;
    for (const auto& c : cases) {
        const auto y = run_sine(1000, 0.5, mode(6, 0, c.bits), kSlotRightSur, 4);
        const SineFit fit = fit_sine(y, w, kPh90DelaySamples, kFrameSamples, 4 * kFrameSamples);
        EXPECT_NEAR(fit.gain, 0.5 * c.gain, 0.5 * c.gain * 0.01) << c.bits;
        EXPECT_NEAR(fit.phase_deg, c.phase_deg, 1.0) << c.bits;
        if (!(c.bits & kShift)) {  // attenuation alone: exactly the delayed, scaled input
            EXPECT_NEAR(y[kFrameSamples], 0.5 * c.gain * std::sin(w * (kFrameSamples - kPh90DelaySamples)), 1e-15);
        }
        // The front slots are never attenuated.
        const auto left = run_sine(1000, 0.5, mode(6, 0, c.bits), kSlotLeft, 1);
        EXPECT_EQ(left[kFrameSamples - 1], 0.5 * std::sin(w * (kFrameSamples - 1 - kPh90DelaySamples))) << c.bits;
    }
}

TEST(SurroundPhase, ShifterRemovesDcAndStartsFromSilenceAfterReset) {
    AuxHarness h;
    std::fill(h.src[kSlotLeftSur].begin(), h.src[kSlotLeftSur].end(), 0.8);
    for (int f = 0; f < 3; ++f) h.call(kFnPhase90, mode(4, 0, kShift), kFramePasses);
    for (double v : h.dst[kSlotLeftSur]) ASSERT_NEAR(v, 0.0, 1e-12);

    // After function 0 the history is silent again: the first output equals a fresh engine's.
    AuxHarness fresh;
    fresh.src[kSlotLeftSur] = h.src[kSlotLeftSur];
    fresh.call(kFnPhase90, mode(4, 0, kShift), kFramePasses);
    h.reset();
    h.call(kFnPhase90, mode(4, 0, kShift), kFramePasses);
    EXPECT_EQ(h.dst[kSlotLeftSur], fresh.dst[kSlotLeftSur]);
    EXPECT_GT(std::abs(fresh.dst[kSlotLeftSur][kPh90DelaySamples]), 0.1);  // the step shows
}

TEST(SurroundPhase, TableHoldsTheShifterSpectrum) {
    // Printed values of the shifter's spectrum, and the phase of every entry from its defining formula.
    EXPECT_NEAR(ph90firtab[0], -0.282178, 1e-6);
    EXPECT_NEAR(ph90firtab[1], 0.115869, 1e-6);
    EXPECT_NEAR(std::hypot(ph90firtab[0], ph90firtab[1]), 0.305042, 1e-6);
    EXPECT_NEAR(std::hypot(ph90firtab[2], ph90firtab[3]), 0.466933, 1e-6);
    EXPECT_NEAR(ph90firtab[2 * 255], 0.353514, 1e-6);
    EXPECT_NEAR(ph90firtab[2 * 255 + 1], -0.353514, 1e-6);
    EXPECT_NEAR(ph90firtab[2 * 511], 0.49996, 1e-6);
    EXPECT_EQ(ph90firtab[2 * 511 + 1], 0.0);
    for (int k = 1; k <= 512; ++k) {
        const double re = ph90firtab[2 * (k - 1)], im = ph90firtab[2 * (k - 1) + 1];
        const double m = std::hypot(re, im);
        if (k >= 3) {
            EXPECT_GE(m, 0.49907) << k;
            EXPECT_LE(m, 0.50157) << k;
        }
        const double phase = -(M_PI / 2 + 2 * M_PI * k * 319.5 / 1024);
        EXPECT_NEAR(re, m * std::cos(phase), 1e-12) << k;
        EXPECT_NEAR(im, m * std::sin(phase), 1e-12) << k;
    }
}

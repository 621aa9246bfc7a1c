// De-emphasis (function 7): the 50/15 microsecond shelf, the slots each mode filters, state across calls.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "engine/encoder/deemphasis.h"
#include "tests/engine/encoder/aux_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

constexpr unsigned kFrameGroups = kFrameSamples / 8;

unsigned mode(int acmod, int fscod) { return acmod | fscod << 12; }

// The analog first-order de-emphasis: (1 + j w 15 us) / (1 + j w 50 us).
double analog_db(double hz) {
    const double w = 2 * M_PI * hz;
    return 10 * std::log10((1 + std::pow(w * 15e-6, 2)) / (1 + std::pow(w * 50e-6, 2)));
}

}  // namespace

TEST(Deemphasis, FollowsTheAnalogShelfUpTo10kHz) {
    const struct {
        int fscod;
        double rate;
    } rates[] = {{0, 48000}, {1, 44100}, {2, 32000}};
    for (const auto& r : rates) {
        AuxHarness h;
        h.src[kSlotCentre][0] = 1.0;
        h.call(kFnDeemph, mode(1, r.fscod), kFrameGroups);
        const auto& ir = h.dst[kSlotCentre];  // decays far below double precision within the frame
        for (double hz = 50; hz <= 10000; hz *= 1.1) {
            std::complex<double> H;
            for (int n = 0; n < kFrameSamples; ++n) H += ir[n] * std::polar(1.0, -2 * M_PI * hz / r.rate * n);
            EXPECT_NEAR(20 * std::log10(std::abs(H)), analog_db(hz), 0.15) << r.rate << " Hz rate, " << hz << " Hz";
        }
        // A constant settles to x (c1 + c2) / (1 + c0).
        const double* c = dmphcoeftab[r.fscod];
        AuxHarness dc;
        std::fill(dc.src[kSlotCentre].begin(), dc.src[kSlotCentre].end(), 0.5);
        dc.call(kFnDeemph, mode(1, r.fscod), kFrameGroups);
        EXPECT_NEAR(dc.dst[kSlotCentre].back(), 0.5 * (c[1] + c[2]) / (1 + c[0]), 1e-12);
    }
}

TEST(Deemphasis, FiltersTheFullBandwidthSlotsOfTheModeOnly) {
    // Slots filtered per acmod, slot 0 first; the LFE never, whatever bit 3 says.
    const char* filtered[8] = {"101000", "010000", "101000", "111000", "101100", "111100", "101110", "111110"};
    for (int acmod = 0; acmod < 8; ++acmod) {
        AuxHarness h;
        for (auto& s : h.src) s[0] = 1.0;
        h.call(kFnDeemph, mode(acmod, 0) | 8, kFrameGroups);
        for (int s = 0; s < kSlots; ++s) {
            const bool want = filtered[acmod][s] == '1';
            EXPECT_EQ(h.dst[s][0] != kMarker, want) << "acmod " << acmod << " slot " << s;
            if (want) {
                EXPECT_DOUBLE_EQ(h.dst[s][0], dmphcoeftab[0][1]) << acmod;
            }
        }
    }
}

TEST(Deemphasis, StateRunsOnAcrossCallsUntilReset) {
    std::vector<double> signal(kFrameSamples);
    for (int n = 0; n < kFrameSamples; ++n) signal[n] = std::sin(0.37 * n) * 0.4;

    AuxHarness whole;
    whole.src[kSlotLeft] = signal;
    whole.call(kFnDeemph, mode(2, 1), kFrameGroups);

    // Two half frames, the second from a strided source into a strided destination.
    AuxHarness halves(2 * kFrameSamples);
    for (int n = 0; n < kFrameSamples / 2; ++n) halves.src[kSlotLeft][n] = signal[n];
    halves.call(kFnDeemph, mode(2, 1), kFrameGroups / 2);
    for (int n = 0; n < kFrameSamples / 2; ++n) EXPECT_EQ(halves.dst[kSlotLeft][n], whole.dst[kSlotLeft][n]);
    std::vector<double> strided(kFrameSamples, 0.0), out(3 * kFrameSamples / 2, 0.0);
    for (int n = 0; n < kFrameSamples / 2; ++n) strided[2 * n] = signal[kFrameSamples / 2 + n];
    halves.srcptr[kSlotLeft] = strided.data();
    halves.dstptr[kSlotLeft] = out.data();
    halves.stride[kSlotLeft] = 2;
    // One stride table serves both sides here; the destination reads it too.
    halves.call(kFnDeemph, mode(2, 1), kFrameGroups / 2);
    for (int n = 0; n < kFrameSamples / 2; ++n) {
        EXPECT_EQ(out[2 * n], whole.dst[kSlotLeft][kFrameSamples / 2 + n]) << n;
        EXPECT_EQ(out[2 * n + 1], 0.0) << n;
    }

    // Function 0 clears the state: the next call starts from silence again.
    halves.reset();
    halves.srcptr[kSlotLeft] = halves.src[kSlotLeft].data();
    halves.dstptr[kSlotLeft] = halves.dst[kSlotLeft].data();
    halves.stride[kSlotLeft] = 1;
    halves.call(kFnDeemph, mode(2, 1), kFrameGroups / 2);
    for (int n = 0; n < kFrameSamples / 2; ++n) EXPECT_EQ(halves.dst[kSlotLeft][n], whole.dst[kSlotLeft][n]);
}

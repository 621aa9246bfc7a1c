// Rematrixing of 2/0: which bands code sum and difference, with the hysteresis across blocks and frames,
// and what the coefficients become.
#include "engine/encoder/rematrixing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

constexpr int kBandStart[kRematBands + 1] = {13, 25, 37, 61, 253};

// A 2/0 state without coupling: four bands, both channels coded up to bin 253, nothing switched.
struct Stereo {
    Stereo() : h(2, 0, 0, 384) {
        h.encode();
        std::fill(std::begin(st.prevrematflg), std::end(st.prevrematflg), int16_t{0});
        for (int b = 0; b < kBlocks; ++b) {
            st.nrematbnds[b] = kRematBands;
            st.endmant[b][0] = st.endmant[b][1] = 253;
            st.blksw[b][0] = st.blksw[b][1] = 0;
            st.dithflag[b][0] = st.dithflag[b][1] = 1;
        }
    }

    // Left a random spectrum; right = left x (re + j im) in band k of every block.
    void fill(const double (&re)[kRematBands], const double (&im)[kRematBands]) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> dist(-0.1, 0.1);
        for (int b = 0; b < kBlocks; ++b)
            for (int k = 0; k < kRematBands; ++k)
                for (int i = kBandStart[k]; i < kBandStart[k + 1]; ++i) {
                    const double c = dist(rng), s = dist(rng);
                    st.tc[b][0][i] = c;
                    st.tci[b][0][i] = s;
                    st.tc[b][1][i] = c * re[k] - s * im[k];
                    st.tci[b][1][i] = c * im[k] + s * re[k];
                }
    }

    EngineHarness h;
    EncoderState& st = h.st;
};

}  // namespace

// Per band: right = left x factor. pM pS / (pL pR) decides: below 1/8 switches a band on, below 1/2 keeps it.
TEST(Rematrixing, DecisionWithHysteresis) {
    struct Case {
        const char* what;
        double re, im;
        int16_t off_stays_off;  // the flag from a band that was off
        int16_t on_stays_on;    // from a band that was on
    } cases[] = {
        {"mono, L = R: ratio 0", 1.0, 0.0, 1, 1},
        {"right 0.6 x left: ratio 0.071", 0.6, 0.0, 1, 1},
        {"right 0.5 x left: ratio 0.141", 0.5, 0.0, 0, 1},
        {"uncorrelated equal power (right in quadrature): ratio 1/4", 0.0, 1.0, 0, 1},
        {"right 0.2 x left: ratio 1.44", 0.2, 0.0, 0, 0},
        {"right silent", 0.0, 0.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int16_t before : {int16_t{0}, int16_t{1}}) {
            Stereo f;
            f.fill({c.re, c.re, c.re, c.re}, {c.im, c.im, c.im, c.im});
            std::fill(std::begin(f.st.prevrematflg), std::end(f.st.prevrematflg), before);
            matrix_e(f.st);
            const int16_t expected = before ? c.on_stays_on : c.off_stays_off;
            for (int b = 0; b < kBlocks; ++b)
                for (int k = 0; k < kRematBands; ++k)
                    EXPECT_EQ(f.st.rematflg[b][k], expected) << "before " << before << " block " << b << " band " << k;
            for (int k = 0; k < kRematBands; ++k) EXPECT_EQ(f.st.prevrematflg[k], expected);
        }
    }
}

TEST(Rematrixing, MonoCodesSumAndZeroDifference) {
    Stereo f;
    f.fill({1.0, 1.0, 1.0, 1.0}, {0.0, 0.0, 0.0, 0.0});
    double left[256], left_sine[256];
    std::copy(std::begin(f.st.tc[2][0]), std::end(f.st.tc[2][0]), left);
    std::copy(std::begin(f.st.tci[2][0]), std::end(f.st.tci[2][0]), left_sine);
    matrix_e(f.st);
    for (int i = 13; i < 253; ++i) {
        EXPECT_EQ(f.st.tc[2][0][i], left[i]);
        EXPECT_EQ(f.st.tci[2][0][i], left_sine[i]);
        EXPECT_EQ(f.st.tc[2][1][i], 0.0);
        EXPECT_EQ(f.st.tci[2][1][i], 0.0);
    }
}

TEST(Rematrixing, SumAndDifferenceOnlyInTheChosenBandsUpToTheChannelsEnd) {
    Stereo f;
    // Bands 1 and 3 correlated, 0 and 2 not; right ends at bin 100, inside band 3.
    f.fill({0.0, 0.9, 0.0, 0.9}, {1.0, 0.0, 1.0, 0.0});
    for (int b = 0; b < kBlocks; ++b) f.st.endmant[b][1] = 100;
    double l[256], r[256];
    std::copy(std::begin(f.st.tc[0][0]), std::end(f.st.tc[0][0]), l);
    std::copy(std::begin(f.st.tc[0][1]), std::end(f.st.tc[0][1]), r);
    matrix_e(f.st);
    const int16_t flags[kRematBands] = {0, 1, 0, 1};
    for (int k = 0; k < kRematBands; ++k) EXPECT_EQ(f.st.rematflg[0][k], flags[k]) << "band " << k;
    for (int i = 0; i < 256; ++i) {
        const bool rematrixed = (i >= 25 && i < 37) || (i >= 61 && i < 100);
        EXPECT_EQ(f.st.tc[0][0][i], rematrixed ? (l[i] + r[i]) / 2 : l[i]) << "bin " << i;
        EXPECT_EQ(f.st.tc[0][1][i], rematrixed ? (l[i] - r[i]) / 2 : r[i]) << "bin " << i;
    }
}

TEST(Rematrixing, SwitchedBlocksAndStrategyFlags) {
    Stereo f;
    f.fill({1.0, 1.0, 1.0, 1.0}, {0.0, 0.0, 0.0, 0.0});
    f.st.blksw[2][1] = 1;     // only one channel switched: no rematrixing, the hysteresis cleared
    f.st.dithflag[4][0] = 0;  // the channels' dither differs
    f.st.nrematbnds[5] = 3;   // coupling from sub-band 1 or 2 in the last block
    matrix_e(f.st);
    const int16_t on[kBlocks] = {1, 1, 0, 1, 0, 1};
    const int16_t rematstr[kBlocks] = {1, 0, 1, 1, 1, 1};
    for (int b = 0; b < kBlocks; ++b) {
        for (int k = 0; k < f.st.nrematbnds[b]; ++k) EXPECT_EQ(f.st.rematflg[b][k], on[b]) << "block " << b;
        EXPECT_EQ(f.st.rematstr[b], rematstr[b]) << "block " << b;
    }
    EXPECT_EQ(f.st.rematflg[5][3], 0);
    const int16_t carried[kRematBands] = {1, 1, 1, 0};  // a band not in use is not carried on
    for (int k = 0; k < kRematBands; ++k) EXPECT_EQ(f.st.prevrematflg[k], carried[k]);
}

TEST(Rematrixing, OtherModesAreLeftAlone) {
    EngineHarness h(7, 0, 0, 640);
    h.encode();
    EncoderState& st = h.st;
    for (int b = 0; b < kBlocks; ++b)
        for (int i = 0; i < 256; ++i) st.tc[b][0][i] = st.tc[b][1][i] = st.tci[b][0][i] = st.tci[b][1][i] = 0.01 * i;
    st.nrematbnds[0] = kRematBands;
    st.rematflg[0][1] = 1;
    st.rematstr[3] = 1;
    st.prevrematflg[2] = 1;
    matrix_e(st);
    EXPECT_EQ(st.tc[0][1][50], 0.5);
    EXPECT_EQ(st.tci[0][1][50], 0.5);
    EXPECT_EQ(st.rematflg[0][0], 0);
    EXPECT_EQ(st.rematflg[0][1], 1);
    EXPECT_EQ(st.rematstr[3], 1);
    EXPECT_EQ(st.prevrematflg[2], 1);
}

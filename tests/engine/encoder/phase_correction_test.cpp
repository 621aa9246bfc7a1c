// Phase correction: no block carries phase-correction data, the blocks that send coordinates name the
// output mode without correction, and the coordinates pass unchanged.
#include "engine/encoder/phase_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/encoder/bit_budget.h"
#include "engine/encoder/coupling.h"
#include "engine/encoder/frame_writer.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

TEST(PhaseCorrection, CoupledFrameCarriesNoCorrectionAndKeepsItsCoordinates) {
    EngineHarness h(7, 0, 0, 448);
    h.encode();
    EncoderState& st = h.st;
    // Five channels of noise whose balance changes in block 3: new coordinates in blocks 0 and 3.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dist(-0.05, 0.05);
    for (int b = 0; b < kBlocks; ++b) {
        for (int ch = 0; ch < kMaxFbw; ++ch) {
            st.dithflag[b][ch] = 1;
            const double gain = b < 3 ? 1.0 / (ch + 1) : 1.0 / (5 - ch);
            for (int i = 0; i < 256; ++i) st.tc[b][ch][i] = gain * dist(rng), st.tci[b][ch][i] = gain * dist(rng);
        }
        st.phscore[b] = 1;  // left from before: the stage must clear it
    }
    cpl_init(st);
    couple_e(st);
    ASSERT_EQ(st.cpltimshrsz[0], 3);
    ASSERT_EQ(st.cpltimshrsz[3], 3);
    double coords[kBlocks][kMaxFbw][kCplSubbands];
    std::memcpy(coords, st.cplcoords, sizeof coords);
    phscor_calc(st);
    phscor_e(st);
    EXPECT_EQ(std::memcmp(coords, st.cplcoords, sizeof coords), 0);
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(st.phscore[b], 0) << "block " << b;
        if (b == 0 || b == 3) {
            EXPECT_EQ(st.phsoutmod[b], 7) << "block " << b;
            EXPECT_EQ(st.phscorstr[b], 0) << "block " << b;
        }
    }
    // The side-information count then leaves no room for phase-correction data.
    format_cplcoords(st);
    bsi_e(st);
    xbitcnt(st);
    for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(st.skipdatal[b], 0) << "block " << b;
}

TEST(PhaseCorrection, FrameWithoutCouplingExaminesNoBlock) {
    EngineHarness h(2, 0, 0, 384);  // 2/0 at 384 kbit/s: no coupling
    h.encode();
    EncoderState& st = h.st;
    for (int b = 0; b < kBlocks; ++b) st.phscore[b] = 1, st.phsoutmod[b] = 3, st.phscorstr[b] = 1;
    cpl_init(st);
    couple_e(st);
    phscor_calc(st);
    phscor_e(st);
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(st.cplinu[b], 0);
        EXPECT_EQ(st.phscore[b], 0);
        EXPECT_EQ(st.phsoutmod[b], 3);  // not examined: left as it was
        EXPECT_EQ(st.phscorstr[b], 1);
    }
}

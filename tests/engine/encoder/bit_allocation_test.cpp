// Frame parameters and the parametric bit allocation: dB-per-bit hysteresis, the frame strategy, reuse
// flags, coupling leaks, and the mantissa bits of a trial.
#include "engine/encoder/bit_allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/common/fixed_point.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

struct Engine {
    EncoderStatePtr state = new_encoder_state();
    EncoderState& st = *state;
};

// Two full-bandwidth channels at bandwidth code 15 (endmant 217), coupled from sub-band 6 (bin 109) in
// blocks `from`..5, every exponent `exponent`, new exponents where the coding range changes.
void coupled_stereo(EncoderState& st, int from, int exponent) {
    st.nfchans = 2;
    st.acmod = 2;
    st.audbwcod = 15;
    for (int b = 0; b < kBlocks; ++b) {
        const bool cpl = b >= from;
        st.cplinu[b] = cpl;
        st.cplbegf[b] = 6, st.cplendf[b] = 15;
        st.cplstrtmant[b] = 109, st.cplendmant[b] = 217, st.ncplmants[b] = 108;
        for (int ch = 0; ch < 2; ++ch) {
            st.chincpl[b][ch] = cpl;
            st.chexpstr[b][ch] = b == 0 || b == from;
            std::fill(std::begin(st.exps[b][ch]), std::end(st.exps[b][ch]), static_cast<int16_t>(exponent));
        }
        st.cplexpstr[b] = b == from;
        st.cplchan[b] = 0;
    }
    frmstrat(st);
}

}  // namespace

TEST(BitAllocation, DbPerBitCodeWithHysteresis) {
    struct Case {
        int16_t previous;
        double level;  // loudest full-bandwidth mean square
        int16_t code;
    } cases[] = {
        {0, 0.25, 3},               // loud: far from code 0's centre, below every edge
        {3, 0.25, 3},               // stays: within the hysteresis of code 3's centre
        {3, 1e-6, 1},               // quieter: a new code between the first two edges
        {1, 1e-6, 1}, {2, 0.0, 0},  // silence: above every edge
        {0, 1e-9, 0},               // within the hysteresis of code 0
    };
    for (const auto& c : cases) {
        Engine e;
        e.st.nfchans = 1;
        e.st.prevdbpbcod = c.previous;
        e.st.pcmmeansq[2][0] = c.level;
        e.st.pcmmeansq[2][1] = 0.25;  // the LFE does not count
        calc_dbpbcod(e.st, 2);
        EXPECT_EQ(e.st.dbpbcod[2], c.code) << c.previous << " " << c.level;
        EXPECT_EQ(e.st.prevdbpbcod, c.code);
    }
}

TEST(BitAllocation, FrameStrategy) {
    struct Case {
        int cplbegf;  // -1: no coupling
        int nrematbnds;
    } cases[] = {{-1, 4}, {0, 2}, {1, 3}, {2, 3}, {3, 4}, {6, 4}};
    for (const auto& c : cases) {
        Engine e;
        coupled_stereo(e.st, c.cplbegf < 0 ? kBlocks : 3, 10);
        for (int b = 0; b < kBlocks; ++b) e.st.cplbegf[b] = static_cast<int16_t>(std::max(c.cplbegf, 0));
        frmstrat(e.st);
        EXPECT_EQ(e.st.nrematbnds[5], c.nrematbnds) << c.cplbegf;
        EXPECT_EQ(e.st.nrematbnds[0], 4);
    }
    Engine e;
    coupled_stereo(e.st, 3, 10);
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(e.st.chbwcod[b][0], 48);
        EXPECT_EQ(e.st.endmant[b][1], b < 3 ? 217 : 109);
        EXPECT_EQ(e.st.deltbaie[b], b == 3) << b;
        EXPECT_EQ(e.st.deltbae[b][0], 2);
        EXPECT_EQ(e.st.floorcod[b], 7);
        EXPECT_EQ(e.st.fgaincod[b][1], 4);
    }
    EXPECT_EQ(e.st.bap, &e.st.bap1);
}

TEST(BitAllocation, CouplingStartSendsParametersAndLeaks) {
    Engine e;
    EncoderState& st = e.st;
    coupled_stereo(st, 3, 10);
    gba_calc(st);
    gba_delt(st);
    for (int b = 0; b < kBlocks; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(st.snroffste[b], b == 0 || b == 3);
        EXPECT_EQ(st.cplleake[b], b == 3);
        EXPECT_EQ(st.newbitalloc[b], b == 0 || b == 3);
    }
    EXPECT_EQ(st.cplstrtbabnd[3], 43);  // the band of bin 109
    EXPECT_EQ(st.cplendbabnd[3], 49);   // the band after that of bin 216
    EXPECT_EQ(st.endbabnd[3][0], 43);
}

TEST(BitAllocation, CouplingLeaksAreWhatTheCodesCarry) {
    struct Case {
        int exponent0, exponent1;
        int16_t fleak;
    } cases[] = {{24, 24, 768}, {0, 0, 2560}, {0, 24, 768}, {24, 0, 768}};
    for (const auto& c : cases) {
        Engine e;
        EncoderState& st = e.st;
        coupled_stereo(st, 0, c.exponent0);
        std::fill(std::begin(st.exps[0][1]), std::end(st.exps[0][1]), static_cast<int16_t>(c.exponent1));
        gba_calc(st);
        EXPECT_EQ(st.cplfleak[0], c.fleak) << c.exponent0 << " " << c.exponent1;
        EXPECT_EQ((st.cplsleak[0] - 768) % 256, 0);
        EXPECT_GE(st.cplsleak[0], 768);
        EXPECT_LE(st.cplsleak[0], 2560);
    }
}

TEST(BitAllocation, MantissaBitsCountGroupsOnce) {
    Engine e;
    EncoderState& st = e.st;
    st.nfchans = 1;
    st.newbitalloc[0] = 1;
    st.csnroffst[0] = 15;  // SNR offset 0: with a mask of 0 the address is psd / 32
    st.floorcod[0] = 7;
    st.endmant[0][0] = 8;
    st.endbabnd[0][0] = 8;
    // Addresses 1 (bap 1) four times, 11 (bap 4) three times, 15 (bap 6) once.
    const int16_t psd[8] = {32, 32, 32, 32, 352, 352, 352, 480};
    std::copy(psd, psd + 8, st.psd[0][0]);
    st.nallocbits = 1000;
    for (int b = 1; b < kBlocks; ++b) st.newbitalloc[b] = 0;
    calcbitalloc(st);
    EXPECT_EQ(st.mantbits[0], 2 * 5 + 2 * 7 + 5);
    EXPECT_EQ(st.mantbits[5], st.mantbits[0]);  // blocks reusing the allocation pack the same again
    EXPECT_EQ((*st.bap)[0][0][0], 1);
    EXPECT_EQ((*st.bap)[0][0][4], 4);
    EXPECT_EQ((*st.bap)[0][0][7], 6);

    // All offsets 0: no mantissas at all, as a decoder derives.
    st.csnroffst[0] = st.fsnroffst[0][0] = 0;
    calcbitalloc(st);
    EXPECT_EQ(st.mantbits[0], 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ((*st.bap)[0][0][k], 0);
}

TEST(BitAllocation, SteadyInputReusesTheAllocation) {
    EngineHarness h(1, 0, 0, 192);
    h.set_filters(false, false, false);
    for (int f = 0; f < 3; ++f) {
        for (int k = 0; k < kFrameSamples; ++k) h.pcm[1][k] = 0.3 * std::sin(0.05 * (f * kFrameSamples + k));
        ASSERT_EQ(h.encode().status, kStatusOk);
    }
    EXPECT_EQ(h.st.newbitalloc[0], 1);
    for (int b = 1; b < kBlocks; ++b) {
        EXPECT_EQ(h.st.chexpstr[b][0], 0);
        EXPECT_EQ(h.st.newbitalloc[b], 0) << b;
        EXPECT_EQ(h.st.mantbits[b], h.st.mantbits[0]);
    }
}

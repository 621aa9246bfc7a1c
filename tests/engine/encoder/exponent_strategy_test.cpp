// Exponent strategies from segments: transients, block switching, envelope changes, the LFE and coupling.
#include "engine/encoder/exponent_strategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

using namespace ossra::enc;

namespace {

using Strategies = std::array<int16_t, kBlocks>;

// Starts every channel with a flat envelope of 10 over 217 coded bins and the LFE at 8, the same
// in all blocks. Nothing then calls for a new segment until a test disturbs one part, so a changed
// strategy can be traced to that part.
struct Engine {
    Engine(int nfchans, int lfeon) {
        st.nfchans = static_cast<int16_t>(nfchans);
        st.lfeon = static_cast<int16_t>(lfeon);
        for (int b = 0; b < kBlocks; ++b) {
            for (int ch = 0; ch < nfchans; ++ch) {
                st.endmant[b][ch] = 217;
                set_envelope(b, ch, 10);
            }
            for (int k = 0; k < kLfeBins; ++k) st.lfeexps[b][k] = 8;
        }
    }
    void set_envelope(int b, int ch, int exponent) {
        // Fills the whole row, including the bins above the coded end at 217.
        for (int k = 0; k < kExpBins; ++k) st.exps[b][ch][k] = static_cast<int16_t>(exponent);
    }
    Strategies channel(int ch) const {
        Strategies s{};
        for (int b = 0; b < kBlocks; ++b) s[b] = st.chexpstr[b][ch];
        return s;
    }
    EncoderStatePtr state = new_encoder_state();
    EncoderState& st = *state;
};

// The values are the codes expstrat stores in chexpstr, so a row of expected strategies compares
// directly; R marks a block that reuses the previous exponents.
constexpr int16_t R = 0, D15 = 1, D25 = 2, D45 = 3;

}  // namespace

// In the expected rows the strategy follows the length of the segment: one block gets D45, two or
// three get D25, four or more get D15. A switched block 2 therefore gives segments of two, one and
// three blocks: D25, D45, D25.
TEST(ExponentStrategy, SegmentsOfAFullBandwidthChannel) {
    struct Case {
        const char* what;
        // A block of -1 leaves that disturbance out. A positive change raises the exponents, which
        // means a quieter envelope.
        int transient_block, switched_block, change_block, change;
        Strategies expected;
    } cases[] = {
        {"stationary", -1, -1, -1, 0, {D15, R, R, R, R, R}},
        {"transient in block 3", 3, -1, -1, 0, {D25, R, R, D25, R, R}},
        {"block 2 switched", 2, 2, -1, 0, {D25, R, D45, D25, R, R}},
        {"envelope one step down", -1, -1, 2, 1, {D15, R, R, R, R, R}},
        {"envelope two steps down", -1, -1, 2, 2, {D25, R, D15, R, R, R}},
        {"envelope two steps up", -1, -1, 4, -2, {D15, R, R, R, D25, R}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e(1, 0);
        if (c.transient_block >= 0) e.st.transflag[c.transient_block][0] = 1;
        if (c.switched_block >= 0) e.st.blksw[c.switched_block][0] = 1;
        // The new level is held to the last block, so the envelope has one border and not two. A
        // change of 1 weighs nothing in the envelope test; a change of 2 weighs 1 in each bin,
        // well over the threshold.
        if (c.change_block >= 0)
            for (int b = c.change_block; b < kBlocks; ++b) e.set_envelope(b, 0, 10 + c.change);
        expstrat(e.st);
        EXPECT_EQ(e.channel(0), c.expected);
        EXPECT_EQ(e.st.pkerror, 0);
    }
}

TEST(ExponentStrategy, OnlyTheLowerSpectrumDecides) {
    Engine e(1, 0);
    // Bins from 128 up jump between 0 and 24 from block to block while those below stay at 10, so
    // a decision that looked any higher would split the frame.
    for (int b = 1; b < kBlocks; ++b)
        for (int k = 128; k < kExpBins; ++k) e.st.exps[b][0][k] = static_cast<int16_t>(b % 2 ? 0 : 24);
    expstrat(e.st);
    EXPECT_EQ(e.channel(0), (Strategies{D15, R, R, R, R, R}));
}

TEST(ExponentStrategy, TheLfeSendsOnlyD15) {
    Engine e(1, 1);
    // Jumps between 20 and 2 make each block a segment of its own. A full-bandwidth channel would
    // get D45 for such short segments, but the LFE must stay at D15.
    for (int b = 0; b < kBlocks; ++b)
        for (int k = 0; k < kLfeBins; ++k) e.st.lfeexps[b][k] = static_cast<int16_t>(b % 2 ? 2 : 20);
    expstrat(e.st);
    for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(e.st.lfeexpstr[b], D15) << b;

    Engine steady(1, 1);
    expstrat(steady.st);
    EXPECT_EQ(steady.st.lfeexpstr[0], D15);
    for (int b = 1; b < kBlocks; ++b) EXPECT_EQ(steady.st.lfeexpstr[b], R) << b;
}

TEST(ExponentStrategy, CouplingStartingInBlock2StartsASegment) {
    Engine e(2, 0);
    for (int b = 2; b < kBlocks; ++b) {
        e.st.cplinu[b] = 1;
        e.st.chincpl[b][0] = e.st.chincpl[b][1] = 1;
        e.st.cplstrtmant[b] = 109;
        e.st.cplendmant[b] = 217;
        e.st.cplchan[b] = 0;
        // Both channels now end where coupling begins, at 109, while blocks 0 and 1 keep 217. The
        // envelope itself never changes, so only the coded range can cause the split.
        for (int ch = 0; ch < 2; ++ch) e.st.endmant[b][ch] = 109;
    }
    expstrat(e.st);
    EXPECT_EQ(e.st.cplexpstr[2], D15);
    for (int b = 3; b < kBlocks; ++b) EXPECT_EQ(e.st.cplexpstr[b], R) << b;
    // The coupled channels change their coded range in block 2, so they send exponents there too.
    EXPECT_EQ(e.channel(0), (Strategies{D25, R, D15, R, R, R}));
}

TEST(ExponentStrategy, EnvelopeTestAsTheRecurrenceStatesIt) {
    // Random envelopes and previous envelopes over every start and length the strategies use, against the
    // recurrence and the weights as written.
    const auto weight = [](int d) { return d <= 1 ? 0 : d == 2 ? 1 : 2 * (d - 2); };
    std::mt19937 rng(5);
    const auto state = new_encoder_state();
    EncoderState& st = *state;
    for (int trial = 0; trial < 2000; ++trial) {
        int16_t e[kExpBins];
        // Every third trial stays within 10 to 12, a nearly flat envelope; the others use the full
        // range of 0 to 24.
        for (auto& v : e) v = static_cast<int16_t>(trial % 3 ? rng() % 25 : 10 + rng() % 3);
        for (auto& v : st.prevspectexp) v = static_cast<int16_t>(rng() % 25);
        // Every fourth trial starts at 37 to 145 in steps of 12, the rest at bin 0. The end is
        // held to kExpBins, so a high start can shorten the run.
        const int first = trial % 4 == 0 ? 37 + 12 * static_cast<int>(rng() % 10) : 0;
        const int end = std::min<int>(first + 1 + static_cast<int>(rng() % 216), kExpBins);
        // A flag already set on entry must survive the call even where the envelope alone would
        // not set it.
        int16_t flag = static_cast<int16_t>(trial % 5 == 0);

        int16_t p[256];
        std::copy(std::begin(st.prevspectexp), std::end(st.prevspectexp), p);
        int sum = weight(std::abs(e[first] - p[first]));
        // The first bin has no lower neighbour in the range, so it is taken over without the limit
        // on rises.
        p[first] = e[first];
        for (int i = first + 1; i < end; ++i) {
            // A value may rise by at most 2 over the bin below, as just updated: after 4, an
            // exponent of 10 counts as 6. The difference is taken against the old p[i], so the sum
            // must come before the overwrite.
            const int v = std::min<int>(e[i], p[i - 1] + 2);
            sum += weight(std::abs(v - p[i]));
            p[i] = static_cast<int16_t>(v);
        }
        // The threshold scales with the length: over 27 bins it is 9.99999, so a sum of 10 sets
        // the flag and 9 does not.
        const int16_t want = flag || sum > 0.37037 * (end - first);

        spectralseg(st, first, end, e, &flag);
        ASSERT_EQ(flag, want) << "trial " << trial;
        // The call also replaces the stored envelope, which the next comparison starts from, so
        // its contents matter as much as the flag.
        ASSERT_TRUE(std::equal(p + first, p + end, st.prevspectexp + first)) << "trial " << trial;
    }
}

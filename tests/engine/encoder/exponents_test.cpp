// Exponents: limits and magnitudes, the differential limits of every strategy, sharing over reuse blocks,
// the group counts the frame carries and the 7-bit groups read back as a decoder reads them.
#include "engine/encoder/exponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace ossra::enc;

namespace {

struct Engine {
    EncoderStatePtr state = new_encoder_state();
    EncoderState& st = *state;
};

}  // namespace

TEST(Exponents, CoefficientLimitsAndExponents) {
    // The exponent counts the doublings that keep a value within range, up to 24: 0.3 doubles once
    // to 0.6, and -0.5 once to -1.0, which still fits. 1e-9 would take more than 24, so it is
    // capped. Values inside the limits must come back bit for bit.
    struct Case {
        double in, limited;
        int16_t exponent;
    } cases[] = {
        {1.0, 0.99999999, 0}, {1.7, 0.99999999, 0}, {-1.5, -1.0, 0}, {0.0, 0.0, 24},
        {0.3, 0.3, 1},        {-0.3, -0.3, 1},      {-0.5, -0.5, 1}, {1e-9, 1e-9, 24},
    };
    for (const auto& c : cases) {
        double v = c.in;
        // No valid exponent is negative, so a missing write shows.
        int16_t e = -1;
        calc_exps(&v, &e, 1, 24);
        EXPECT_EQ(v, c.limited) << c.in;
        EXPECT_EQ(e, c.exponent) << c.in;
    }
}

TEST(Exponents, MagnitudeExponentsHalveThePowerExponent) {
    Engine e;
    EncoderState& st = e.st;
    st.nfchans = 1;
    st.endmant[0][0] = 3;
    // The pairs have magnitudes 0.5 and 0.05, so the powers are 0.25 and 0.0025.
    const double c[3] = {0.3, 0.03, 0.0}, s[3] = {0.4, 0.04, 0.0};
    for (int k = 0; k < 3; ++k) st.tc[0][0][k] = c[k], st.tci[0][0][k] = s[k];
    calc_chexp(st);
    EXPECT_EQ(st.exps[0][0][0], 0);   // power 0.25: 1 doubling, halved by the shift
    EXPECT_EQ(st.exps[0][0][1], 4);   // power 0.0025: 8 doublings
    EXPECT_EQ(st.exps[0][0][2], 24);  // silence: all 48
}

namespace {

// The limiting of differences one unit at a time, as the algorithm states it, with the reference and the group
// minima it starts from.
void limit_by_units(int& ref, std::vector<int>& d, bool coupling) {
    const int n = static_cast<int>(d.size());
    for (int i = 0; i < n;) {
        // Too steep a rise: this value drops by one, and the next difference grows by one so that
        // later values stay where they are. The last value has no successor to correct.
        if (d[i] > 2) {
            --d[i];
            if (i < n - 1) ++d[i + 1];
        } else if (d[i] < -2) {
            // Too steep a fall: the value before drops by one and this one stays. That may make
            // the previous difference too steep in turn, hence the step back.
            if (i > 0) {
                --d[i - 1];
                ++d[i];
                --i;
            } else {
                // At the first value only the reference can give way. For coupling it moves by 2,
                // so from 24 it stays even.
                ref -= coupling ? 2 : 1;
                d[0] += coupling ? 2 : 1;
            }
        } else {
            ++i;
        }
    }
}

}  // namespace

TEST(Exponents, DifferencesLimitedAsUnitStepsLimitThem) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 3000; ++trial) {
        // Group sizes run through 1, 2 and 4, and coupling alternates, so six trials cover every
        // pairing.
        const int g = 1 << (trial % 3), n = 1 + static_cast<int>(rng() % 80);
        const bool coupling = trial % 2;
        std::vector<int16_t> e(n * g);
        for (auto& v : e) v = static_cast<int16_t>(trial % 5 == 0 ? rng() % 25 : 12 + rng() % 13 - (rng() % 3) * 6);
        int16_t r = coupling ? 24 : static_cast<int16_t>(rng() % 25);
        // Outside coupling the reference is capped at 15 before any difference is formed, so the
        // cap itself can cause a rise that needs limiting.
        int ref = coupling ? r : std::min<int>(r, 15);
        std::vector<int> d(n);
        for (int i = 0; i < n; ++i) {
            // A group is represented by its smallest exponent. Each difference runs from the
            // previous group's minimum, the first from the reference.
            const int m = *std::min_element(e.begin() + i * g, e.begin() + (i + 1) * g);
            const int before = i ? *std::min_element(e.begin() + (i - 1) * g, e.begin() + i * g) : ref;
            d[i] = m - before;
        }
        limit_by_units(ref, d, coupling);
        calc_tentexps(r, e.data(), g, n, coupling);
        ASSERT_EQ(r, ref) << "trial " << trial;
        // Adding the differences back up from the final reference rebuilds the values. Only the
        // first bin of each group is compared; the next test covers the rest of the group.
        for (int i = 0, v = ref; i < n; ++i) {
            v += d[i];
            ASSERT_EQ(e[i * g], v) << "trial " << trial << " group " << i;
        }
    }
}

TEST(Exponents, DifferencesLimitedByLoweringOnly) {
    // The cases of the strategy stage's extremes, then random rows for every group size and both kinds of
    // reference.
    {
        int16_t r = 10;
        int16_t e[2] = {4, 10};
        // The fall from 10 to 4 pulls the reference down to 6, and the rise from 4 to 10 is cut to
        // 2, which leaves 6.
        calc_tentexps(r, e, 1, 2, false);
        EXPECT_EQ(r, 6);
        EXPECT_EQ(e[0], 4);
        EXPECT_EQ(e[1], 6);
    }
    {
        int16_t r = 20;
        int16_t e[3] = {20, 20, 14};
        // The closing 14 pulls its neighbour down to 16, while the reference, capped at 15, holds
        // the first value to 17.
        calc_tentexps(r, e, 1, 3, false);
        EXPECT_EQ(r, 15);  // four bits
        EXPECT_EQ(e[0], 17);
        EXPECT_EQ(e[1], 16);
        EXPECT_EQ(e[2], 14);
    }
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        const int g = 1 << (trial % 3), n = 1 + static_cast<int>(rng() % 60);
        const bool coupling = trial % 2;
        std::vector<int16_t> raw(n * g);
        for (auto& v : raw) v = static_cast<int16_t>(rng() % 25);
        int16_t r = coupling ? 24 : static_cast<int16_t>(rng() % 25);
        const int16_t r0 = r;
        // The call overwrites its input, so raw keeps the exponents the group minima are taken
        // from.
        std::vector<int16_t> e = raw;
        calc_tentexps(r, e.data(), g, n, coupling);
        EXPECT_LE(r, coupling ? 24 : std::min<int>(r0, 15));
        if (coupling) {
            // Both the start at 24 and each correction are even, so an odd reference would mean a
            // wrong step size.
            EXPECT_EQ(r % 2, 0);
        }
        int prev = r;
        for (int i = 0; i < n; ++i) {
            const int16_t group_min = *std::min_element(raw.begin() + i * g, raw.begin() + (i + 1) * g);
            for (int k = 0; k < g; ++k) ASSERT_EQ(e[i * g + k], e[i * g]);  // expanded over the group
            EXPECT_LE(e[i * g], group_min);                                 // never raised
            EXPECT_GE(e[i * g], 0);
            // For the first group prev is the returned reference, so the limit holds there too.
            EXPECT_LE(std::abs(e[i * g] - prev), 2);
            prev = e[i * g];
        }
    }
}

TEST(Exponents, SharingTakesTheMinimumAndGroupCountsFollowTheStrategy) {
    Engine e;
    EncoderState& st = e.st;
    st.nfchans = 1;
    const int16_t strategy[kBlocks] = {3, 0, 1, 0, 0, 0};  // D45 for blocks 0-1, D15 for blocks 2-5
    std::mt19937 rng(3);
    int16_t raw[kBlocks][kExpBins];
    for (int b = 0; b < kBlocks; ++b) {
        st.chexpstr[b][0] = strategy[b];
        st.endmant[b][0] = 217;
        // Gives 3, 2, 1, 0, 3, 2: in both segments the minimum lies after the first block, so
        // merely copying the first block's value would fail for blocks 0 and 1.
        st.gainrng[b][0] = static_cast<int16_t>(3 - b % 4);
        // dfpe rewrites st.exps in place; raw keeps the values for the minima below. A spread of 5
        // to 7 never differs by more than 2.
        for (int k = 0; k < 217; ++k) raw[b][k] = st.exps[b][0][k] = static_cast<int16_t>(5 + rng() % 3);
    }
    st.pkerror = 0;
    dfpe(st);
    EXPECT_EQ(st.pkerror, 0);
    // Bin 0 is the reference, which leaves 216 bins. D45 codes one difference for four bins, so
    // 54, and D15 one for each bin, so 216. Three differences share a packed group: 18 and 72.
    EXPECT_EQ(st.nexpgrps[0][0], 54);  // D45 over 217 bins
    EXPECT_EQ(st.npkexpgrps[0][0], 18);
    EXPECT_EQ(st.nexpgrps[2][0], 216);
    EXPECT_EQ(st.npkexpgrps[2][0], 72);
    EXPECT_EQ(st.gainrng[0][0], 2);  // the smaller of blocks 0 and 1
    EXPECT_EQ(st.gainrng[3][0], st.gainrng[2][0]);
    for (int k = 0; k < 217; ++k) {
        // Exponents within 5..7 need no limiting beyond the group minimum.
        const int16_t d15 = std::min({raw[2][k], raw[3][k], raw[4][k], raw[5][k]});
        if (k > 0) {
            EXPECT_EQ(st.exps[2][0][k], d15) << k;
        }
        for (int b = 3; b < kBlocks; ++b) EXPECT_EQ(st.exps[b][0][k], st.exps[2][0][k]);
        EXPECT_EQ(st.exps[1][0][k], st.exps[0][0][k]);
        // Only an upper bound holds here: four bins share one D45 value, so a bin can end up below
        // its own minimum over the two blocks.
        EXPECT_LE(st.exps[0][0][k], std::min(raw[0][k], raw[1][k]));
    }
}

TEST(Exponents, ABlockZeroWithoutNewExponentsRefusesTheFrame) {
    Engine e;
    EncoderState& st = e.st;
    st.nfchans = 1;
    st.endmant[0][0] = 73;
    // Cleared first, so that the 1 below comes from dfpe. Block 0 has no earlier block in the
    // frame whose exponents it could reuse.
    st.pkerror = 0;
    dfpe(st);  // every strategy 0
    EXPECT_EQ(st.pkerror, 1);
}

// Each difference of -2 to 2 is sent as 0 to 4, and three of them form one group as 25a + 5b + c.
// In the first case 5 is followed by 4, 4, 5: the differences -1, 0, 1 become 1, 2, 3 and the
// group is 38.
TEST(Exponents, GroupsReadBackAsADecoderReadsThem) {
    struct Case {
        int previous, step, ngroups;
        std::vector<int16_t> exps;  // read with the step
    } cases[] = {
        {5, 1, 2, {4, 4, 5, 7, 6, 8}},  // the LFE: six values, no fill
        {5, 1, 2, {3, 4, 6, 6}},        // four values: two fill codes
        {15, 4, 2, {13, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 14, 0, 0, 0, 16}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> buf = c.exps;
        // fmtexps writes the groups over the front of the exponents, so it works on a copy. The
        // extra room covers the values a last, partly filled group lacks.
        buf.resize(3 * c.ngroups * c.step + 3);
        // Rounds up, since the last value needs no full step behind it: 21 entries at step 4 hold
        // 6 values.
        const int count = static_cast<int>((c.exps.size() + c.step - 1) / c.step);
        ASSERT_TRUE(fmtexps(c.previous, buf.data(), c.step, count, c.ngroups));
        int p = c.previous;
        for (int j = 0; j < c.ngroups; ++j) {
            const int g = buf[j];
            // The largest group is three rises of 2: 4 x 25 + 4 x 5 + 4 = 124.
            ASSERT_LE(g, 124);
            const int mapped[3] = {g / 25, g % 25 / 5, g % 5};
            for (int m = 0; m < 3; ++m) {
                const int i = 3 * j + m;
                // Fill codes are 0, which read as a difference would be a fall of 2, so they are
                // checked but not added to p.
                if (i >= count) {
                    EXPECT_EQ(mapped[m], 0) << "fill";
                    continue;
                }
                p += mapped[m] - 2;
                EXPECT_EQ(p, c.exps[i * c.step]);
            }
        }
    }
    int16_t steep[3] = {9, 0, 0};
    EXPECT_FALSE(fmtexps(5, steep, 1, 1, 1));  // a rise of 4 cannot be coded
}

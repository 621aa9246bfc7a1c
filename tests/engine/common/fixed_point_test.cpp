/*
 * Pins the fixed-point helpers, which work on doubles but round, clamp and count as fractional
 * arithmetic does. Expected values come from hand-worked cases, from a formula evaluated in the
 * test, or from a simpler routine that a faster one must equal. Many comparisons are exact, so a
 * change in rounding or in the order of floating-point operations can fail them even where the
 * result is as accurate.
 */
#include "engine/common/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace ossra::common;

TEST(FixedPoint, F2sRoundsDownAndSaturates) {
    struct Case {
        double x;
        int16_t expected;
    } cases[] = {
        {0.5, 16384},   {1.0, 32767},       {-1.0, -32768},           {-1.5, -32768},
        {-0.00001, -1}, {0.00001, 0},       {32767.5 / 32768, 32767}, {-32768.5 / 32768, -32768},
        {0.0, 0},       {-0.5 / 32768, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DSPf2s(c.x), c.expected) << c.x;
}

TEST(FixedPoint, F2sMatchesFloorOverADenseSweep) {
    // Pins the rounding: any change of it shows here.
    for (int i = -70000; i <= 70000; ++i) {
        // Each step is half an output unit, and the small offset keeps x just above the grid
        // points. For i = 1 the scaled value is about 0.503, which floors to 0 where rounding to
        // nearest would give 1. The ends, near -1.07 and 1.07, pass both limits.
        const double x = i / 65536.0 + 1e-7;
        const double f = std::floor(x * 32768);
        // The clamp comes before the cast because converting an out-of-range double to int16_t is
        // undefined.
        const int16_t want = static_cast<int16_t>(f > 32767 ? 32767 : f < -32768 ? -32768 : f);
        ASSERT_EQ(DSPf2s(x), want) << x;
    }
}

TEST(FixedPoint, SatClamps) {
    EXPECT_EQ(DSPsat(30000, 10000), 32767);
    EXPECT_EQ(DSPsat(-30000, -10000), -32768);
    EXPECT_EQ(DSPsat(100, -50), 50);
}

// Counts the doublings that bring a value into [0.5, 1) or, if negative, [-1, -0.5); halvings
// count as negative. The ranges differ at their edges: 0.5 stays, but -0.5 is doubled once to
// -1.0. Zero can never reach the range and returns the limit, and the limit also stops small
// values early: 0.001 with limit 4 ends at 0.016.
TEST(FixedPoint, NormalizeCountsDoublings) {
    struct Case {
        double x;
        int limit;
        int count;
        double normalised;
    } cases[] = {
        {0.1, 48, 3, 0.8},
        {3.0, 48, -2, 0.75},
        {-0.1, 48, 3, -0.8},
        {0.0, 5, 5, 0.0},
        {0.5, 48, 0, 0.5},
        {-1.0, 48, 0, -1.0},
        {-0.5, 48, 1, -1.0},
        {1.0, 48, -1, 0.5},
        {-3.0, 48, -2, -0.75},
        {0.001, 4, 4, 0.016},
        {1e-20, 48, 48, 1e-20 * 281474976710656.0},
    };
    for (const auto& c : cases) {
        // DSPnormalize rewrites its argument, so it gets a copy; DSPnorm returns the same count
        // and takes the value itself.
        double v = c.x;
        EXPECT_EQ(DSPnormalize(&v, c.limit), c.count) << c.x;
        EXPECT_DOUBLE_EQ(v, c.normalised) << c.x;
        EXPECT_EQ(DSPnorm(c.x, c.limit), c.count) << c.x;
    }
}

TEST(FixedPoint, NormCountsWhatNormalizeCounts) {
    // Powers of two (exactly at the range edges), their neighbours and values spread over 60 octaves, of both
    // signs, against every limit the engine uses and the edges of the limit.
    for (int k = 0; k <= 60; ++k) {
        const double p = std::ldexp(1.0, -k);
        for (double m : {1.0, 1.0000001, 0.9999999, 1.37, 1.999}) {
            for (double x : {p * m / 2, -p * m / 2, p * m, -p * m}) {
                for (int limit : {0, 1, 4, 23, 24, 25, 47, 48}) {
                    double v = x;
                    ASSERT_EQ(DSPnorm(x, limit), DSPnormalize(&v, limit)) << x << " limit " << limit;
                    if (limit == 0) continue;
                    int16_t four[4];
                    // The first pair fills four[0] and four[1], the second four[2] and four[3].
                    // Opposite signs within a pair bring out the uneven range edges: x = 0.5 with
                    // limit 4 gives 0, 1, 2, 2.
                    DSPnorm4(Lanes{x, -x}, Lanes{x / 3, -x / 3}, limit, four);
                    ASSERT_EQ(four[0], DSPnorm(x, limit)) << x << " limit " << limit;
                    ASSERT_EQ(four[1], DSPnorm(-x, limit)) << -x << " limit " << limit;
                    ASSERT_EQ(four[2], DSPnorm(x / 3, limit)) << x / 3 << " limit " << limit;
                    ASSERT_EQ(four[3], DSPnorm(-x / 3, limit)) << -x / 3 << " limit " << limit;
                }
            }
        }
    }
}

TEST(FixedPoint, NormOfFourCountsWhatNormCountsAtTheEdges) {
    const double cases[] = {0.0,
                            -0.0,
                            1e-310,
                            -1e-310,
                            1.0,
                            -1.0,
                            kFracMax,
                            1.5,
                            -1.5,
                            3.0,
                            -2.0,
                            1e300,
                            -0.5,
                            -std::ldexp(1.0, -30),
                            std::ldexp(1.0, -1022),
                            -std::ldexp(1.0, -1022),
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    // Each case in each lane, the other lanes ordinary fractions.
    for (double x : cases) {
        for (int limit : {1, 24, 48, 64}) {
            for (int lane = 0; lane < 4; ++lane) {
                // Refilled for every lane, so one unusual value sits among three ordinary ones and
                // any effect on a neighbour's count shows.
                double v[4] = {0.25, -0.3, 0.7, -0.001};
                v[lane] = x;
                int16_t four[4];
                DSPnorm4(Lanes{v[0], v[1]}, Lanes{v[2], v[3]}, limit, four);
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(four[i], DSPnorm(v[i], limit)) << x << " in lane " << lane << ", limit " << limit;
            }
        }
    }
}

TEST(FixedPoint, LogIsMinusLog2Over48) {
    EXPECT_NEAR(DSPlog(0.5), 1.0 / 48, 2e-4);
    EXPECT_NEAR(DSPlog(0.25), 2.0 / 48, 2e-4);
    EXPECT_EQ(DSPlog(0.0), kFracMax);
    // -log2 of 2^-49 over 48 is 49/48, past the largest fraction, so the result is clamped just as
    // for zero.
    EXPECT_EQ(DSPlog(std::ldexp(1.0, -49)), kFracMax);
    for (double x = 1e-12; x < 1.0; x *= 1.37) EXPECT_NEAR(DSPlog(x), -std::log2(x) / 48, 2e-4) << x;
    // The printed formula, term by term.
    const double y = 0.8;
    // 0.1 becomes 0.8 after three doublings. The polynomial in y covers the 0.8, and each doubling
    // adds 1/48. The comparison is exact, so the grouping of the terms matters.
    EXPECT_EQ(DSPlog(0.1), ((0.44174033333333335 - 0.6654638666666667 * y) + 0.22481486666666664 * (y * y)) * 0.125 +
                               3 * 0.020833333333333332);
}

TEST(FixedPoint, MaxAbsAndMeanSquare) {
    const double a[] = {0.2, -1.3};
    const double b[] = {-0.4, 0.3};
    // The peak of 1.3 is clamped to the largest fraction, and a count of 0 gives 0.
    EXPECT_EQ(DSPmaxabs(a, 1, 2), kFracMax);
    EXPECT_EQ(DSPmaxabs(b, 1, 2), 0.4);
    EXPECT_EQ(DSPmaxabs(b, 1, 0), 0.0);
    // With stride 2 the nines are skipped; reading one would change both results.
    const double strided[] = {0.5, 9, -0.5, 9};
    EXPECT_EQ(DSPmaxabs(strided, 2, 2), 0.5);
    EXPECT_EQ(DSPmeansq(strided, 2, 2), 0.25);
}

TEST(FixedPoint, MeanSquareOfRowsIsEachRowsOwn) {
    std::vector<std::vector<double>> data(11, std::vector<double>(256));
    const double* rows[11];
    for (int r = 0; r < 11; ++r) {
        // Each row has its own frequency and amplitude, so results stored under the wrong row
        // would differ.
        for (int i = 0; i < 256; ++i) data[r][i] = std::sin(0.37 * (r + 1) * i) / (r + 1);
        rows[r] = data[r].data();
    }
    for (int nrows = 1; nrows <= 11; ++nrows) {
        double out[11];
        DSPmeansq_rows(rows, nrows, 256, out);
        for (int r = 0; r < nrows; ++r) ASSERT_EQ(out[r], DSPmeansq(rows[r], 1, 256)) << nrows << " rows, row " << r;
    }
}

TEST(FixedPoint, MaxAbsFindsThePeakAtEveryPositionAndLength) {
    // The peak at each position of runs of every length up to 9 and of the engine's 64 and 256.
    for (int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 64, 256}) {
        for (int at = 0; at < count; ++at) {
            std::vector<double> v(count);
            // The background reaches at most 0.256 in magnitude, so the 0.75 placed at one
            // position, with alternating sign, is the only peak.
            for (int i = 0; i < count; ++i) v[i] = (i % 3 - 1) * 0.001 * (i + 1);
            v[at] = at % 2 ? -0.75 : 0.75;
            ASSERT_EQ(DSPmaxabs(v.data(), 1, count), 0.75) << count << " at " << at;
        }
    }
}

TEST(FixedPoint, SqrtDivTruncatesTo23Bits) {
    EXPECT_EQ(DSPsqrtdiv(0.25, 1), 0.5);
    // The root of 2 lies above the range, so all 23 fraction bits are set.
    EXPECT_EQ(DSPsqrtdiv(2, 1), 1 - std::ldexp(1.0, -23));
    EXPECT_EQ(DSPsqrtdiv(0, 3), 0.0);
    // The last a below 1 is about 0.61, which keeps a / 0.7 under 1, where the result is not
    // clamped and the error bounds hold.
    for (double a = 0.001; a < 1; a *= 1.9) {
        const double r = DSPsqrtdiv(a, 0.7);
        const double exact = std::sqrt(a / 0.7);
        EXPECT_LE(r, exact);
        EXPECT_GT(r + std::ldexp(1.0, -23), exact);
        EXPECT_EQ(r, std::ldexp(std::floor(std::ldexp(r, 23)), -23));
    }
}

// The bit-by-bit search as the engine defines it: the reference for the faster one.
double sqrtdiv_reference(double a, double b) {
    // Without this return, a zero a over a zero or negative b would pass every step and end at 1 -
    // 2^-23.
    if (a == 0.0) return 0.0;
    double r = 0.0;
    double step = 0.5;
    for (int i = 0; i < 23; ++i) {
        const double t = r + step;
        // Keeps a bit while t * t * b does not exceed a, which needs no division. For a = 0.25 and
        // b = 1 the first t, 0.5, passes on equality and all later ones fail, leaving 0.5.
        if (a - t * t * b >= 0.0) r = t;
        step *= 0.5;
    }
    return r;
}

TEST(FixedPoint, SqrtDivEqualsTheBitByBitSearch) {
    // Dense over ratios from 2^-50 to 4, random pairs over many magnitudes, and the boundaries: a equal to
    // the rounded r * r * b of a multiple r of 2^-23, and a step of one ulp either side of it.
    for (int i = 0; i <= 200000; ++i) {
        const double a = std::ldexp(1.0 + (i % 1000) / 1000.0, -50 + i / 4000);
        ASSERT_EQ(DSPsqrtdiv(a, 0.37), sqrtdiv_reference(a, 0.37)) << a;
    }
    uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits, scaled by 2^-53, give a double in [0, 1); the fixed seed makes every
        // run test the same pairs.
        return (seed >> 11) * 0x1.0p-53;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 300000; ++i) {
        const double b = std::ldexp(0.5 + next(), -static_cast<int>(next() * 60));
        const double a = b * std::ldexp(next(), -static_cast<int>(next() * 50));
        ASSERT_EQ(DSPsqrtdiv(a, b), sqrtdiv_reference(a, b)) << a << " " << b;
        const double r = std::ldexp(std::floor(next() * 8388608.0), -23);
        const double edge = r * r * b;
        for (double x : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, inf)})
            ASSERT_EQ(DSPsqrtdiv(x, b), sqrtdiv_reference(x, b)) << x << " " << b;
    }
    // Outside the engine's use: ratios at and beyond 1, subnormals, a zero, negative or infinite divisor.
    const double tiny = std::numeric_limits<double>::denorm_min();
    // In the reference a zero b lets a positive a pass every step, giving 1 - 2^-23, while an
    // infinite b fails them all and gives 0.
    for (double a : {1e-300, tiny, 3 * tiny, 0.5, 1.0, 2.0, -1.0})
        for (double b : {1.0, 0.5, 1e-300, tiny, 0.0, -2.0, inf})
            ASSERT_EQ(DSPsqrtdiv(a, b), sqrtdiv_reference(a, b)) << a << " " << b;
}

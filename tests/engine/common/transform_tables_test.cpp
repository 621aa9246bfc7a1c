/*
 * Checks the precomputed transform tables against their defining formulas, a few printed window
 * values and the symmetry of bit reversal. Applying the 7-bit reversal twice must return the
 * starting index.
 */
#include "engine/common/transform_tables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ossra::common;

TEST(TransformTables, WindowIsPowerComplementaryAndMatchesTheStandard) {
    for (int n = 0; n < 256; ++n) EXPECT_NEAR(window[n] * window[n] + window[255 - n] * window[255 - n], 1.0, 1e-15);
    // The first and last entries of the standard's five-digit table.
    const double first[] = {0.00014, 0.00024, 0.00037, 0.00051, 0.00067, 0.00086, 0.00107, 0.00130};
    for (int n = 0; n < 8; ++n) EXPECT_NEAR(window[n], first[n], 0.5e-5) << n;
    EXPECT_NEAR(window[255], 1.00000, 0.5e-5);
}

TEST(TransformTables, TwiddlesAndBitReversal) {
    for (int i = 0; i < 128; ++i) {
        EXPECT_DOUBLE_EQ(zcos1[i], -std::cos(2 * M_PI * (8 * i + 1) / 4096));
        EXPECT_DOUBLE_EQ(zsin1[i], -std::sin(2 * M_PI * (8 * i + 1) / 4096));
        EXPECT_EQ(bitrevary[bitrevary[i]], i);
    }
    // Doubling i leaves a 0 in the lowest of seven bits, which reversal moves to the top: i = 1
    // looks up entry 2 and gives 32.
    for (int i = 0; i < 64; ++i) {
        EXPECT_DOUBLE_EQ(zcos2[i], -std::cos(2 * M_PI * (8 * i + 1) / 2048));
        EXPECT_LT(bitrevary[2 * i], 64);  // the 6-bit reversal of i
    }
    EXPECT_EQ(bitrevary[1], 64);
}

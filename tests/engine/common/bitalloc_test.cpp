// The shared A/52 bit allocation: its tables against the dB arithmetic they stand for, and the edge cases of
// the masking curve and pointer computation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/bitalloc.h"

namespace ossra::common {
namespace {

// latab[i] adds 10 log10(1 + 10^(-d/10)) dB in 128 units per 6.02 dB, for a difference d of 2i units.
TEST(BitAllocTables, LogAdditionFollowsTheDecibelSum) {
    for (int i = 0; i < kLatabSize; ++i) {
        const double exact = 64 * std::log2(1 + std::exp2(-i / 32.0));
        EXPECT_LT(std::fabs(latab[i] - exact), 1.0) << i;
        if (i > 0) {
            EXPECT_LE(latab[i], latab[i - 1]) << i;
        }
    }
}

// The encoder's shorter table (212 entries, index limited to 210) gives the same sums: every entry from 210
// on is 0.
TEST(BitAllocTables, ShortLogAdditionTableIsEquivalent) {
    for (int i = 210; i < kLatabSize; ++i) EXPECT_EQ(latab[i], 0) << i;
}

TEST(BitAllocTables, BandsCoverTheBins) {
    EXPECT_EQ(babndtab[kBands - 1], kMaxBins);
    for (int bin = 0; bin < kMaxBins; ++bin) {
        const int b = masktab[bin];
        EXPECT_LT(bin, babndtab[b]);
        EXPECT_GE(bin, b == 0 ? 0 : babndtab[b - 1]);
    }
    for (int cplbegf = 0; cplbegf < 16; ++cplbegf) EXPECT_EQ(cplbndtab[cplbegf], masktab[12 * cplbegf + 37]);
}

// A coupling range with no gains or decays: the mask is the band power itself. Band 35 (bins 49-54) with
// exponents 0, 1, 1, 3, 3, 3 sums to 3072 + latab[64] + latab[74] and nothing for the bins 421 units below
// (index 210): a table with 1 there once made every A/52 decoder read a different allocation.
TEST(MaskingCurve, LogAddsTheBinsOfABand) {
    std::vector<int16_t> exps(256, 0), psd(256), mask(kBands);
    const int16_t band35[6] = {0, 1, 1, 3, 3, 3};
    std::copy(band35, band35 + 6, exps.begin() + 49);
    MaskParams p;
    p.sgain = 4000;
    int fastleak = -30000, slowleak = -30000;
    EXPECT_EQ(calc_gbarrays(exps.data(), psd.data(), mask.data(), 49, 55, 35, p, fastleak, slowleak), 36);
    EXPECT_EQ(mask[35], 3072 + 20 + 17);
    EXPECT_EQ(psd[52], 3072 - 3 * 128);
    EXPECT_EQ(fastleak, 3072 + 37);
    EXPECT_EQ(slowleak, 3072 + 37 - 4000);
}

// The LFE range ends at bin 7: nothing past it is read (the arrays here are exactly that long).
TEST(MaskingCurve, LfeRangeStaysInsideItsSevenBins) {
    std::vector<int16_t> exps = {2, 3, 4, 5, 6, 7, 8}, psd(7), mask(7);
    MaskParams p{slowdec[2], fastdec[1], slowgain[1], fastgain[4], dbpbtab[0], 0, 0};
    int fastleak = 0, slowleak = 0;
    EXPECT_EQ(calc_gbarrays(exps.data(), psd.data(), mask.data(), 0, 7, 0, p, fastleak, slowleak), 7);
    for (int b = 0; b < 7; ++b) EXPECT_GE(mask[b], hth[0][b]);
}

TEST(Pointers, ZeroOffsetsAndHistogram) {
    std::vector<int16_t> psd(256, 3072), mask(kBands, 1000), bap(256, 7);
    int histogram[16] = {};
    EXPECT_TRUE(calc_gbits(bap.data(), mask.data(), psd.data(), 0, floortab[7], true, histogram, 0, 253, 0, 50));
    for (int i = 0; i < 253; ++i) ASSERT_EQ(bap[i], 0);
    for (int h : histogram) EXPECT_EQ(h, 0);

    EXPECT_TRUE(calc_gbits(bap.data(), mask.data(), psd.data(), 0, floortab[7], false, histogram, 0, 73, 0, 50));
    int counted = 0;
    for (int h : histogram) counted += h;
    EXPECT_EQ(counted, 73);
    // (3072 - ((1000 + 2048) & 0x1FE0) + 2048) / 32 = 63 at every bin: the finest quantiser.
    EXPECT_EQ(histogram[15], 73);
}

TEST(Pointers, MaskBeyondTheAddressRangeIsLimitedAndReported) {
    std::vector<int16_t> psd(256, 0), mask(kBands, 9000), bap(256);
    EXPECT_FALSE(calc_gbits(bap.data(), mask.data(), psd.data(), 0, 0, false, nullptr, 0, 10, 0, 50));
    EXPECT_EQ(bap[0], 0);
}

TEST(DeltaBitAllocation, SegmentsPastTheLastBandAreDropped) {
    const int16_t offsets[2] = {3, 31}, lengths[2] = {2, 15}, codes[2] = {7, 0};
    std::vector<int16_t> deltas(kBands);  // exactly the 50 bands
    EXPECT_FALSE(calc_delt(2, offsets, lengths, codes, 10, deltas.data()));
    EXPECT_EQ(deltas[13], 512);
    EXPECT_EQ(deltas[14], 512);
    EXPECT_EQ(deltas[15], 0);
    EXPECT_EQ(deltas[46], -512);
    EXPECT_EQ(deltas[49], -512);

    std::vector<int16_t> mask(kBands, 100);
    apply_delt(mask.data(), deltas.data(), 14, 47);
    EXPECT_EQ(mask[13], 100);
    EXPECT_EQ(mask[14], 612);
    EXPECT_EQ(mask[46], -412);
    EXPECT_EQ(mask[47], 100);
}

}  // namespace
}  // namespace ossra::common

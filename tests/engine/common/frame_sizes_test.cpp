#include "engine/common/frame_sizes.h"

#include <gtest/gtest.h>

using namespace ossra::common;

TEST(FrameSizes, MatchTheStandardsTable) {
    // Words per frame: 2 x kbit/s at 48 kHz, 3 x kbit/s at 32 kHz; at 44.1 kHz the 1536-sample frame is
    // kbit/s x 1536000 / 44100 / 16 words rounded down, one more for the odd codes.
    for (int code = 0; code < kFrameSizeCodes; ++code) {
        const int kbps = bitratetab[code / 2];
        EXPECT_EQ(frmsizetab[code][0], 2 * kbps) << code;
        EXPECT_EQ(frmsizetab[code][2], 3 * kbps) << code;
        EXPECT_EQ(frmsizetab[code][1], kbps * 1536000 / (44100 * 16) + (code & 1)) << code;
    }
    // Spot values as printed in the standard.
    EXPECT_EQ(frmsizetab[0][1], 69);
    EXPECT_EQ(frmsizetab[29][1], 836);
    EXPECT_EQ(frmsizetab[37][1], 1394);
    EXPECT_EQ(frmsizetab[37][2], 1920);
}

TEST(FrameSizes, ReservedCodesHaveNoLength) {
    EXPECT_EQ(frame_words(0, 28), 768);
    EXPECT_EQ(frame_words(1, 37), 1394);
    for (int code : {38, 63, -1}) EXPECT_EQ(frame_words(0, code), 0) << code;
    for (int fscod : {3, -1}) EXPECT_EQ(frame_words(fscod, 0), 0) << fscod;
}

// The raster's copies where the toolkit's tests do not reach: through a mask, within one port, and the
// dirty area they leave.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include "tests/support/pixels.h"

namespace {

// Writes raw bytes, four to a pixel with rows width * 4 apart, and leaves the fourth byte as the
// port made it. Nothing checks h and v, so they must lie inside the port.
void setPixel(plat::Port& port, int h, int v, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = port.pixels() + (v * port.width() + h) * 4;
    p[0] = r, p[1] = g, p[2] = b;
}

TEST(Raster, MaskBlackTakesTheSourceWhiteKeepsTheDestinationGreyMixes) {
    // Pixel 1 of the mask is never set: the test relies on a new port being white, both there and
    // in dst.
    plat::Port src(3, 1), mask(3, 1), dst(3, 1);
    for (int h = 0; h < 3; ++h) setPixel(src, h, 0, 200, 0, 100);
    setPixel(mask, 0, 0, 0, 0, 0);
    setPixel(mask, 2, 0, 128, 128, 128);  // (200 * 127 + 255 * 128 + 127) / 255 = 228, 0 -> 128, 100 -> 178
    plat::copyPixelsMasked(src, mask, {0, 0}, dst, {0, 0, 3, 1});
    EXPECT_EQ(dst.pixel(0, 0), 0xC80064FFu);
    EXPECT_EQ(dst.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(dst.pixel(2, 0), 0xE480B2FFu);
}

TEST(Raster, ACopyWithinOnePortReadsThePixelsAsTheyWereBefore) {
    plat::Port port(6, 1);
    for (int h = 0; h < 6; ++h) setPixel(port, h, 0, uint8_t(h), 0, 0);
    port.clearDirty();
    // Four pixels move right by two, over part of their own source. Copying in place from the left
    // would read column 2 after it was overwritten and give column 4 the value 0 instead of 2; the
    // row must end as 0 1 0 1 2 3.
    plat::copyPixels(port, {0, 0}, port, {2, 0, 6, 1});
    for (int h = 0; h < 6; ++h) EXPECT_EQ(port.pixel(h, 0) >> 24, uint32_t(h < 2 ? h : h - 2)) << h;
    EXPECT_EQ(port.dirtyArea(), (plat::Rect{2, 0, 6, 1}));
}

TEST(Raster, PatternOrLeavesTheClearBitsAlone) {
    plat::Port port(8, 1);
    port.state().foreColor = plat::kBlackColor;
    port.state().backColor = {0xFFFF, 0, 0};
    port.state().pen.mode = plat::kModePatternOr;
    const uint8_t stripes[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    std::copy_n(stripes, 8, port.state().pen.pattern);
    // 0xAA is 10101010 with the high bit leftmost, so columns 0, 2, 4 and 6 get ink. The others
    // stay white although the background colour is red.
    plat::lineTo(port, {7, 0});
    EXPECT_EQ(ossra::test::ink_mask(port, port.bounds()), "#.#.#.#.\n");
    port.state().pen.mode = plat::kModePatternCopy;  // the clear bits in the background colour
    plat::lineTo(port, {0, 0});
    EXPECT_EQ(port.pixel(1, 0), 0xFF0000FFu);
}

}  // namespace

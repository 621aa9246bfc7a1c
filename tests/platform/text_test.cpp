// Font families and sizes as the port's text settings choose them.
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

plat::DrawingState settings(const char* family, int16_t size, int16_t face = 0) {
    plat::DrawingState s;
    s.textFont = plat::fontFamilyNumber(family);
    s.textSize = size;
    s.textFace = face;
    return s;
}

TEST(Text, FamiliesSizesAndBold) {
    EXPECT_EQ(plat::fontFamilyNumber("No Such Font"), 0);
    EXPECT_NE(plat::fontFamilyNumber("Andale Mono"), plat::fontFamilyNumber("Lucida Grand"));
    // The mono face advances every character alike; the sans face does not.
    EXPECT_EQ(plat::textWidth(settings("Andale Mono", 10), "iii"), plat::textWidth(settings("Andale Mono", 10), "WWW"));
    EXPECT_LT(plat::textWidth(settings("Lucida Grand", 10), "iii"),
              plat::textWidth(settings("Lucida Grand", 10), "WWW"));
    // Size 0 is the standard 12; sizes scale the text.
    EXPECT_EQ(plat::textWidth(settings("Symbol", 0), "Level"), plat::textWidth(settings("Symbol", 12), "Level"));
    EXPECT_GT(plat::textWidth(settings("Lucida Grand", 24), "Level"),
              plat::textWidth(settings("Lucida Grand", 12), "Level"));
    // Bold is thicker, so wider.
    EXPECT_GT(plat::textWidth(settings("Lucida Grand", 14, plat::kTextFaceBold), "Level"),
              plat::textWidth(settings("Lucida Grand", 14), "Level"));
    EXPECT_EQ(plat::textWidth(settings("Lucida Grand", 12), ""), 0);
}

}  // namespace

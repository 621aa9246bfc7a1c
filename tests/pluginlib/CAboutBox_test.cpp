// The about box of the editor test effect: shown by a click with the version and copyright texts in their
// rectangles, colour and alignment, hidden by the next click; and its texts as the editor base fills them.
#include "pluginlib/CAboutBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hyx/CFrame.h"
#include "pluginlib/CResourceInfo.h"
#include "tests/pluginlib/editor_effect/EditorTestFixture.h"
#include "tests/support/temp_dir.h"

namespace editor_test {
namespace {

using namespace EditorTestLayout;

// Compared in all four bytes, so a text edge blended with the splash does not count as white.
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;

// Where the bright ink lies inside `area` (text drawn white over the dark splash, blended at its edges).
struct Ink {
    // Starts as an empty box turned inside out: left and top huge, right and bottom -1. The first
    // bright pixel then sets all four edges through min and max.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool any() const { return right >= 0; }
};

// The scan leaves out the right and bottom edge of `area`, but the edges it returns are the
// positions of real pixels, both ends included.
Ink brightInk(const ossra::test::GuiHost& host, const LayoutRect& area) {
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t p = host.pixel({x, y});
            // The weakest of the three upper bytes must exceed 160, so 255, 255, 0 is left out
            // while a nearly white edge pixel counts. The lowest byte is not looked at.
            if (std::min({p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF}) <= 160) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Leaves out the right and bottom edge, as the scan in brightInk does, so the two agree on which
// pixels belong to a rectangle.
bool inside(int x, int y, const LayoutRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Pure white pixels outside both rectangles.
int whiteOutside(const ossra::test::GuiHost& host, const LayoutRect& a, const LayoutRect& b) {
    int count = 0;
    for (int y = 0; y < kBackgroundSize.height; ++y)
        for (int x = 0; x < kBackgroundSize.width; ++x)
            if (!inside(x, y, a) && !inside(x, y, b) && host.pixel({x, y}) == kWhitePixel) ++count;
    return count;
}

// Row by row over the whole background, so two states of the editor can be compared with ==.
std::vector<uint32_t> pixels(const ossra::test::GuiHost& host) {
    std::vector<uint32_t> all;
    for (int y = 0; y < kBackgroundSize.height; ++y)
        for (int x = 0; x < kBackgroundSize.width; ++x) all.push_back(host.pixel({x, y}));
    return all;
}

using AboutBox = EditorFixture;

TEST_F(AboutBox, AClickShowsItWithBothTextsInPlaceAndTheNextHidesIt) {
    CAboutBox* about = editor()->getAboutBox();
    ASSERT_NE(about, nullptr);
    CResourceInfo info;
    char version[256], copyright[256];
    info.getFileVersion(version);
    info.getCopyright(copyright);
    // The version text from the resource begins with a space of its own, so the box holds
    // "Version:  1.2.3" with two spaces.
    EXPECT_EQ(std::string(about->getVersionString()), std::string("Version: ") + version);
    EXPECT_EQ(std::string(about->getCopyrightString()), copyright);
    EXPECT_EQ(std::string(version), " 1.2.3");
    EXPECT_EQ(std::string(copyright), " Editor test effect, Teskaro");

    // Taken before the first click, as the picture the editor has to return to once the box is
    // hidden.
    const std::vector<uint32_t> hidden = pixels(*host);
    host->click(centre(kAboutBoxRect));
    EXPECT_EQ(about->getValue(), 1.0f);
    EXPECT_EQ(editor()->getFrame()->getModalView(), about);
    // The view grows from kAboutBoxRect to the whole background while it is shown, and has to
    // shrink back when hidden; otherwise it would go on covering the editor.
    CRect size;
    about->getViewSize(size);
    EXPECT_EQ(size, CRect(0, 0, kBackgroundSize.width, kBackgroundSize.height)) << "the splash rectangle";
    host->snapshot("editor_test_about_box_shown");

    // Each text centred in its rectangle, all white ink inside the two rectangles.
    for (const LayoutRect& r : {kVersionRect, kCopyrightRect}) {
        const Ink ink = brightInk(*host, r);
        ASSERT_TRUE(ink.any());
        // The middle of the ink may lie up to 3 pixels off, since the ink of a text need not fill
        // its width evenly on both sides.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, (r.left + r.right) / 2.0, 3.0);
        // Both edges are included, so a difference above 4 means at least six rows, more than a
        // stray dot or line.
        EXPECT_GT(ink.bottom - ink.top, 4) << "a line of text";
    }
    EXPECT_EQ(whiteOutside(*host, kVersionRect, kCopyrightRect), 0);
    const Ink versionInk = brightInk(*host, kVersionRect);
    const Ink copyrightInk = brightInk(*host, kCopyrightRect);
    // Tells the two texts apart: had they been swapped between the rectangles, the wider ink would
    // be in the version rectangle.
    EXPECT_GT(copyrightInk.right - copyrightInk.left, versionInk.right - versionInk.left) << "the longer text";

    host->click({200, 120});  // anywhere: the splash covers the editor
    EXPECT_EQ(about->getValue(), 0.0f);
    EXPECT_EQ(editor()->getFrame()->getModalView(), nullptr);
    about->getViewSize(size);
    EXPECT_EQ(size, CRect(kAboutBoxRect.left, kAboutBoxRect.top, kAboutBoxRect.right, kAboutBoxRect.bottom));
    host->idle();
    // Compared with == inside EXPECT_TRUE, so a failure prints this message instead of pixel
    // values.
    EXPECT_TRUE(pixels(*host) == hidden) << "the editor as it was";
    host->snapshot("editor_test_about_box_hidden");
}

TEST_F(AboutBox, TextsAreCutToTheirBufferAndANullTextKeepsTheOldOne) {
    CAboutBox* about = editor()->getAboutBox();
    const std::string longText(300, 'x');
    about->setCopyrightString(longText.c_str(), CRect(0, 0, 10, 10), kRedCColor, kRightAlign);
    // 127 characters remain of the 300; with the closing zero that makes 128 bytes.
    EXPECT_EQ(std::string(about->getCopyrightString()), std::string(127, 'x'));
    about->setCopyrightString(nullptr, CRect(1, 1, 5, 5), kWhiteCColor, kLeftAlign);
    EXPECT_EQ(std::string(about->getCopyrightString()), std::string(127, 'x'));
    about->setAboutBoxStrings("c", CRect(), "v", CRect(), kWhiteCColor, kLeftAlign);
    EXPECT_STREQ(about->getCopyrightString(), "c");
    EXPECT_STREQ(about->getVersionString(), "v");
}

TEST_F(AboutBox, TheLongestVersionTextIsCutToTheAboutBoxBuffer) {
    // A version resource whose file version fills its 126 characters.
    ossra::test::TempDir scratch;
    std::filesystem::create_directories(scratch.path("vers"));
    // Built from a list of characters because a plain string literal would end at its first zero
    // byte.
    std::string bytes = {'\x01', '\x02', '\x80', '\x00', '\x00', '\x00', '\x7e'};
    // The byte before each text equals its length, 126 for the nines and 5 for the owner, so a
    // text and its byte must be changed together.
    bytes += std::string(126, '9');
    bytes += '\x05';
    bytes += "Owner";
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the map is opened.
    std::ofstream(scratch.path("vers/1.bin"), std::ios::binary) << bytes;
    plat::ResourceFile file = plat::openResourceMap(scratch.root());
    plat::useResourceFile(file);
    CAboutBox* about = editor()->getAboutBox();
    editor()->setAboutBoxProperties(CRect(0, 0, 100, 10), CRect(0, 0, 0, 0), kWhiteCColor, kLeftAlign);
    // Closed before the text is read, so the box must hold its own copy and not point into the
    // resource.
    plat::closeResourceMap(file);
    const std::string version = about->getVersionString();
    // "Version: " has 9 characters, the resource text adds a space and 126 nines; of those 136 the
    // box keeps 127.
    EXPECT_EQ(version.size(), 127u);
    EXPECT_EQ(version.substr(0, 11), "Version:  9");
    EXPECT_NE(std::string(about->getCopyrightString()), " Owner") << "an empty rectangle leaves its text";
}

}  // namespace
}  // namespace editor_test

// The text display: the value as text (the converts, or "%2.2f") drawn exactly as a plain drawString draws it,
// its style bits, and which setters mark it dirty.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "ControlFixture.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "hyx/COffscreenContext.h"
#include "hyx/CParamDisplay.h"
#include "tests/support/pixels.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

// The four colours differ clearly from each other and from the white ground, because the style
// tests tell the parts of the display by colour.
constexpr CColor kBack{30, 40, 60, 0};
constexpr CColor kFrameLine{200, 200, 210, 0};
constexpr CColor kInk{250, 230, 120, 0};
constexpr CColor kShadow{200, 20, 40, 0};
const CRect kSize(20, 20, 100, 40);

struct DisplayEditor {
    // The callback runs while `e` is constructed, so `display` is ready when the constructor
    // returns; for that to last, `display` is declared before `e`.
    explicit DisplayEditor(long style = 0)
        : e([this, style](CFrame* f) {
              display = new CParamDisplay(kSize, nullptr, style);
              display->setBackColor(kBack);
              display->setFrameColor(kFrameLine);
              display->setFontColor(kInk);
              display->setShadowColor(kShadow);
              f->addView(display);
          }) {}
    // The control's pixels, as one text mask against the back colour.
    std::string mask() const { return ossra::test::ink_mask(e.host().port(), {20, 20, 101, 41}, pixelOf(kBack)); }
    CParamDisplay* display = nullptr;
    ControlFixture e;
};

// What a plain drawing of `text` gives: the back colour, the frame outline, the text centred in font 3.
std::string plainDrawing(const char* text) {
    // Repeats the display's drawing step by step. The order counts: fill, outline, then text, as a
    // later step covers an earlier one. Font 3 is the one the display starts with, which the
    // setter test shows by setting 3 without making it dirty.
    COffscreenContext off(nullptr, 200, 120, kWhiteCColor);
    off.setFillColor(kBack);
    CRect r(kSize);
    off.fillRect(r);
    off.setFrameColor(kFrameLine);
    off.drawRect(r);
    off.setFont(3, 0, 0);
    off.setFontColor(kInk);
    off.drawString(text, r, 0, kCenterAlign);
    // The same area and back colour as in mask(), or the strings could not be compared. It reaches
    // one past kSize because the outline also covers column 100 and row 40.
    return ossra::test::ink_mask(*off.getPort(), {20, 20, 101, 41}, pixelOf(kBack));
}

TEST(CParamDisplay, ShowsTheValueAsAPlainDrawStringDoes) {
    DisplayEditor d;
    d.display->setValue(0.5f);
    d.e.host().idle();
    d.e.host().snapshot("param_display_050");
    EXPECT_EQ(d.mask(), plainDrawing("0.50"));
    // Makes sure that the mask tells two similar texts apart; without this the comparison above
    // could pass on any text.
    EXPECT_NE(plainDrawing("0.50"), plainDrawing("0.5"));
    EXPECT_FALSE(d.display->isDirty());
}

// The added 0.5 rounds a value from 0 upwards: 0.25 gives 25.5, cut to 25.
void convertPercent(float value, char* text) { std::snprintf(text, 256, "%d %%", int(value * 100 + 0.5f)); }
// `data` is the pointer given to setStringConvert, here the label. 0.25 lies exactly between two
// tenths and is printed as 0.2, the even one.
void convertWithData(float value, char* text, void* data) {
    std::snprintf(text, 256, "%s %.1f", static_cast<const char*>(data), double(value));
}
// Fills the whole buffer and leaves no terminating zero: only 255 bytes may be read back.
void convertFillingAll(float, char* text) { std::memset(text, 'i', 256); }

TEST(CParamDisplay, ConvertsWithDataFirstThenPlainThenTheFormat) {
    // Static, so the pointer kept by a display is good for as long as that display lives.
    static char label[] = "Gain";
    struct Case {
        CParamDisplay::StringConvert plain;
        bool withData;
        const char* shown;
    } cases[] = {
        {nullptr, false, "0.25"},
        {convertPercent, false, "25 %"},
        {convertPercent, true, "Gain 0.2"},
        {nullptr, true, "Gain 0.2"},
    };
    for (const Case& c : cases) {
        DisplayEditor d;
        d.display->setValue(0.25f);
        d.display->setStringConvert(c.plain);
        if (c.withData) d.display->setStringConvert(convertWithData, label);
        // Setting a convert does not mark the display dirty, so without this the idle pass would
        // leave the old text standing.
        d.display->setDirty(true);
        d.e.host().idle();
        EXPECT_EQ(d.mask(), plainDrawing(c.shown)) << c.shown;
    }
    // A convert that writes all 256 bytes without an end is read up to 255 (the sanitizers see any overread).
    DisplayEditor d;
    d.display->setStringConvert(convertFillingAll);
    d.display->setDirty(true);
    d.e.host().idle();
    // The 256th byte is dropped, so 255 letters are expected; both drawings run past the box, and
    // only the part inside is compared.
    EXPECT_EQ(d.mask(), plainDrawing(std::string(255, 'i').c_str()));
}

TEST(CParamDisplay, StyleBits) {
    // Wider than kSize on all four sides, so a pixel drawn outside the control shows up as an
    // extra colour.
    const plat::Rect area{15, 15, 110, 50};
    auto colours = [&area](const DisplayEditor& d) {
        std::set<uint32_t> seen;
        for (int v = area.top; v < area.bottom; ++v)
            for (int h = area.left; h < area.right; ++h) seen.insert(d.e.pixel(h, v));
        return seen;
    };
    {
        DisplayEditor d(kNoDrawStyle);
        EXPECT_FALSE(d.display->isDirty()) << "a display that draws nothing starts clean";
        d.display->setDirty(true);
        d.e.host().idle();
        EXPECT_EQ(colours(d), (std::set<uint32_t>{ossra::test::kWhitePixel}));
    }
    {
        DisplayEditor d(kNoTextStyle);
        d.e.host().idle();
        // Exactly three colours: one smoothed edge of a glyph would add a fourth.
        EXPECT_EQ(colours(d), (std::set<uint32_t>{ossra::test::kWhitePixel, pixelOf(kBack), pixelOf(kFrameLine)}));
    }
    {
        DisplayEditor d(kShadowText);
        d.e.host().idle();
        d.e.host().snapshot("param_display_shadow");
        // Glyphs are smooth: tell the two texts by their hue, not by exact colours.
        auto where = [&](auto is) {
            plat::Rect box;
            for (int v = area.top; v < area.bottom; ++v)
                for (int h = area.left; h < area.right; ++h) {
                    const uint32_t p = d.e.pixel(h, v);
                    if (is(p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF)) box = box.united({h, v, h + 1, v + 1});
                }
            return box;
        };
        // The ink (250, 230, 120) passes; white and the frame line fail on blue. The shadow (200,
        // 20, 40) is found by its low green, while the back colour has too little red.
        const plat::Rect ink = where([](uint32_t r, uint32_t g, uint32_t b) { return r > 200 && g > 170 && b < 160; });
        const plat::Rect shadow = where([](uint32_t r, uint32_t g, uint32_t) { return r > 120 && g < 60; });
        ASSERT_FALSE(shadow.isEmpty());
        // The right and bottom edges are compared because the shadow's left and top may lie under
        // the text.
        EXPECT_EQ(shadow.right, ink.right + 1) << "one pixel right";
        EXPECT_EQ(shadow.bottom, ink.bottom + 1) << "and down";
    }
    // The 3-D frames: the top-left and bottom-right lines in opposite colours, no plain outline.
    for (long style : {k3DIn, k3DOut}) {
        DisplayEditor d(style);
        d.e.host().idle();
        const uint32_t topLeft = style == k3DIn ? pixelOf(kBack) : pixelOf(kFrameLine);
        const uint32_t bottomRight = style == k3DIn ? pixelOf(kFrameLine) : pixelOf(kBack);
        // The four points lie along the left, top, right and bottom lines, away from the corners
        // where two colours meet.
        EXPECT_EQ(d.e.pixel(20, 30), topLeft);
        EXPECT_EQ(d.e.pixel(60, 20), topLeft);
        EXPECT_EQ(d.e.pixel(100, 30), bottomRight);
        EXPECT_EQ(d.e.pixel(60, 40), bottomRight);
        EXPECT_EQ(d.e.pixel(101, 20), ossra::test::kWhitePixel) << "the top line ends at right + 1";
    }
}

TEST(CParamDisplay, WhichSettersMarkItDirty) {
    DisplayEditor d;
    CParamDisplay* p = d.display;
    d.e.host().idle();
    // The cases share one display and run in order, so "same" and "new" are meant against what the
    // earlier ones left. The dirty mark is cleared before each.
    struct Case {
        const char* what;
        std::function<void()> set;
        bool dirty;
    } cases[] = {
        {"same font", [&] { p->setFont(3); }, false},
        {"new font", [&] { p->setFont(6); }, true},
        {"same colour, other fourth byte",
         [&] {
             p->setFontColor({kInk.red, kInk.green, kInk.blue, 9});
         },
         false},
        {"new back colour",
         [&] {
             p->setBackColor({1, 2, 3, 0});
         },
         true},
        {"new alignment", [&] { p->setHoriAlign(kRightAlign); }, true},
        {"new face", [&] { p->setTxtFace(kBoldFace); }, true},
        {"new style", [&] { p->setStyle(kShadowText); }, true},
        {"transparency", [&] { p->setTextTransparency(false); }, false},
        {"a convert", [&] { p->setStringConvert(convertPercent); }, false},
    };
    for (const Case& c : cases) {
        p->setDirty(false);
        c.set();
        EXPECT_EQ(p->isDirty(), c.dirty) << c.what;
    }
    // The colour comparison ignores the fourth byte, yet the setter stores it: not being dirty
    // does not mean that nothing changed.
    EXPECT_EQ(p->getFontColor().alpha, 9) << "all four bytes stored";
}

}  // namespace

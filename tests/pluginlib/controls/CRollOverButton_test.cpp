// The roll-over button: the picture for each value and hover state, its three draw modes, and the press that
// follows the mouse, keeping its flip only when released over the button.
#include "pluginlib/CRollOverButton.h"

#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hyx/CFrame.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

constexpr long kTag = 6;
constexpr CColor kBackground{60, 60, 150, 0};
constexpr CColor kBackgroundOver{120, 120, 230, 0};
constexpr CColor kHandle{200, 120, 20, 0};
constexpr CColor kHandleOver{250, 220, 60, 0};

// Puts `count` buttons side by side, all sharing the same pictures. The callback runs while `e` is
// being constructed and fills `buttons`, so a test can index them as soon as the fixture exists.
struct RollOvers {
    explicit RollOvers(int count, int drawMode = 0, unsigned char alpha = 128, bool withAll = true)
        : e([=, this](CFrame* f) {
              CBitmap* background = e.art.solid(20, 20, kBackground);
              // `withAll` = false drops just the hover background; the other three pictures are
              // still passed.
              CBitmap* backgroundOver = withAll ? e.art.solid(20, 20, kBackgroundOver) : nullptr;
              CBitmap* handle = e.art.solid(20, 20, kHandle);
              CBitmap* handleOver = e.art.solid(20, 20, kHandleOver);
              for (int i = 0; i < count; ++i) {
                  // Each button is 20 wide with a gap of 10: button 0 spans 10 to 30, button 2
                  // spans 70 to 90. `at()` samples the centres, so for button 2 it reads x = 80.
                  auto* b = new CRollOverButton(CRect(10 + 30 * i, 10, 30 + 30 * i, 30), &e.listener, kTag + i,
                                                background, backgroundOver, handle, handleOver, drawMode, alpha);
                  buttons.push_back(b);
                  f->addView(b);
              }
          }) {}
    uint32_t at(int i) const { return e.pixel(20 + 30 * i, 20); }
    // Must stay declared before `e`: members are initialised in declaration order, and the
    // callback pushes into this vector during the construction of `e`.
    std::vector<CRollOverButton*> buttons;
    ControlFixture e;
};

TEST(CRollOverButton, ShowsOnePictureForEachValueAndHover) {
    RollOvers r(4);
    const struct {
        float value;
        bool inside;
        CColor shown;
    } states[] = {
        {0.0f, false, kBackground}, {0.0f, true, kBackgroundOver}, {1.0f, false, kHandle}, {1.0f, true, kHandleOver}};
    for (int i = 0; i < 4; ++i) {
        r.buttons[size_t(i)]->setValue(states[i].value);
        // The hover state is set directly, so four buttons can differ at once without moving a
        // mouse.
        r.buttons[size_t(i)]->setMouseInside(states[i].inside);
    }
    r.e.host().idle();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.at(i), pixelOf(states[i].shown)) << i;
    r.e.host().snapshot("roll_over_button_states");
    // Only exactly 1 shows the handle.
    r.buttons[2]->setValue(0.9f);
    r.e.host().idle();
    EXPECT_EQ(r.at(2), pixelOf(kBackground));
}

TEST(CRollOverButton, DrawModes) {
    // Source over white, rounded to nearest by the + 127. Red and green: (60 * 64 + 255 * 191 +
    // 127) / 255 = 206; blue: 229, where plain truncation would give 228.
    const uint32_t blend =
        pixelOf(CColor{uint8_t((60 * 64 + 255 * 191 + 127) / 255), uint8_t((60 * 64 + 255 * 191 + 127) / 255),
                       uint8_t((150 * 64 + 255 * 191 + 127) / 255), 0});
    const struct {
        const char* what;
        int mode;
        bool withAll;
        uint32_t shown;
    } rows[] = {
        {"plain", 0, true, pixelOf(kBackground)},
        {"transparent", 1, true, pixelOf(kBackground)},
        {"blended at alpha 64 over the white frame", 2, true, blend},
        {"mode 5 draws nothing", 5, true, 0xFFFFFFFFu},
        {"a picture missing: nothing", 0, false, 0xFFFFFFFFu},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Alpha 64 goes to every row, yet modes 0 and 1 expect the unblended colour. The last row
        // lacks a picture that this resting button would not show, and still expects bare white.
        RollOvers r(1, row.mode, 64, row.withAll);
        EXPECT_EQ(r.at(0), row.shown);
    }
}

TEST(CRollOverButton, APressKeepsItsFlipOnlyWhenReleasedOverTheButton) {
    const struct {
        const char* what;
        // An empty drag releases at the press point; {80, 80} lies outside the button and {15, 15}
        // inside.
        std::vector<ossra::test::GuiHost::Step> drag;
        float value;
        std::vector<float> calls;
    } rows[] = {
        {"released inside", {}, 1.0f, {1.0f}},
        {"dragged out and back", {{{80, 80}}, {{15, 15}}}, 1.0f, {1.0f}},
        {"released outside", {{{80, 80}}}, 0.0f, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RollOvers r(1);
        // Drops whatever was recorded during setup, so `edits` holds this press alone.
        ossra::test::guiHostCalls().clear();
        r.e.host().click({20, 20}, row.drag);
        EXPECT_EQ(r.buttons[0]->getValue(), row.value);
        EXPECT_EQ(r.e.listener.values(), row.calls);
        // 7 then -7 in all three rows: the edit pair appears even when the flip is dropped and the
        // listener hears nothing.
        EXPECT_EQ(ossra::test::guiHostCalls().edits, (std::vector<int32_t>{kTag + 1, -(kTag + 1)}));
        EXPECT_EQ(r.at(0), pixelOf(row.value == 1.0f ? kHandle : kBackground));  // drawn at once
    }
}

}  // namespace

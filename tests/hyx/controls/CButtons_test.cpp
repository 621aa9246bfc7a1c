// The buttons: the on/off button's toggle, the kick button's press that always ends at 0, and the rocker
// switch in both styles, through the frame as the host clicks, with the pictures each state shows.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hyx/CFrame.h"
#include "hyx/CKickButton.h"
#include "hyx/COnOffButton.h"
#include "hyx/CRockerSwitch.h"

namespace {

using controls::ControlFixture;
using ossra::test::GuiHost;

constexpr long kTag = 9;
constexpr CColor kOff{60, 60, 150, 0};
constexpr CColor kOn{230, 180, 40, 0};
constexpr CColor kUp{200, 60, 60, 0};
constexpr CColor kMiddle{90, 90, 90, 0};
constexpr CColor kDown{60, 170, 80, 0};

std::vector<int32_t> bracket() { return {kTag + 1, -(kTag + 1)}; }

TEST(COnOffButton, AClickTogglesTheValueAndThePicture) {
    COnOffButton* button = nullptr;
    ControlFixture e([&](CFrame* f) {
        // The off picture above the on picture.
        CBitmap* art = e.art.picture(30, 40, [](int, int v) { return v < 20 ? kOff : kOn; });
        f->addView(button = new COnOffButton(CRect(10, 10, 40, 30), &e.listener, kTag, art));
    });
    EXPECT_EQ(e.pixel(20, 20), controls::pixelOf(kOff));
    e.host().click({20, 20});
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_TRUE(button->isDirty());
    e.host().idle();
    EXPECT_EQ(e.pixel(20, 20), controls::pixelOf(kOn));
    e.host().click({20, 20});
    e.host().idle();
    EXPECT_EQ(e.pixel(20, 20), controls::pixelOf(kOff));
    EXPECT_EQ(e.listener.values(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_TRUE(ossra::test::guiHostCalls().edits.empty());  // a toggle is no edit bracket

    // Any value whose whole part is not 0 switches off; 0.7 switches on.
    button->setValue(2.5f);
    e.host().click({20, 20});
    EXPECT_EQ(button->getValue(), 0.0f);
    button->setValue(0.7f);
    e.host().click({20, 20});
    EXPECT_EQ(button->getValue(), 1.0f);

    // A right click or a disabled button does nothing.
    e.listener.calls.clear();
    e.host().click({20, 20}, {}, plat::kRightButton);
    button->setMouseEnabled(false);
    e.host().click({20, 20});
    EXPECT_TRUE(e.listener.calls.empty());
}

struct KickEditor {
    KickEditor()
        : e([this](CFrame* f) {
              CBitmap* art = e.art.picture(30, 44, [](int, int v) { return v < 2 ? kMiddle : v < 22 ? kOff : kOn; });
              CPoint offset(0, 2);  // the pictures start 2 rows down
              f->addView(button = new CKickButton(CRect(10, 10, 40, 30), &e.listener, kTag, 20, art, offset));
          }) {}
    CKickButton* button = nullptr;  // set while the editor opens
    ControlFixture e;
};

TEST(CKickButton, APressShowsPressedWhileOverTheButtonAndAlwaysEndsAtZero) {
    struct Case {
        const char* what;
        std::vector<GuiHost::Step> drag;
        uint32_t modifiers;
        std::vector<float> calls;
        bool bracketed;
    };
    const uint32_t shift = plat::kModifierShift;
    for (const Case& k : {
             Case{"click", {}, 0, {1.0f, 0.0f}, true},
             Case{"released outside", {{{80, 80}}}, 0, {1.0f, 0.0f}, true},
             Case{"out and back in", {{{80, 80}}, {{20, 20}}}, 0, {1.0f, 1.0f, 0.0f}, true},
             Case{"shift click", {}, shift, {1.0f, 0.0f}, false},
         }) {
        KickEditor kick;
        kick.e.host().click({20, 20}, k.drag, plat::kLeftButton, k.modifiers);
        EXPECT_EQ(kick.e.listener.values(), k.calls) << k.what;
        EXPECT_EQ(kick.button->getValue(), 0.0f) << k.what;
        EXPECT_EQ(ossra::test::guiHostCalls().edits, k.bracketed ? bracket() : std::vector<int32_t>{}) << k.what;
    }
}

TEST(CKickButton, DrawsThePressedPictureOneHeightBelowWhileTheValueIsNotZero) {
    KickEditor kick;
    EXPECT_EQ(kick.e.pixel(20, 10), controls::pixelOf(kOff));  // from the offset: row 2 of the art
    kick.button->setValue(1.0f);
    kick.e.host().idle();
    EXPECT_EQ(kick.e.pixel(20, 10), controls::pixelOf(kOn));
    kick.button->setValue(3.0f);  // bounced to 1 when drawn
    kick.e.host().idle();
    EXPECT_EQ(kick.button->getValue(), 1.0f);
}

struct RockerEditor {
    explicit RockerEditor(long style)
        : e([this, style](CFrame* f) {
              // The -1, 0 and +1 pictures from top to bottom.
              CBitmap* art = e.art.picture(40, 60, [](int, int v) { return v < 20 ? kUp : v < 40 ? kMiddle : kDown; });
              CPoint offset(0, 0);
              f->addView(rocker = new CRockerSwitch(CRect(10, 10, 50, 30), &e.listener, kTag, 20, art, offset, style));
          }) {}
    CRockerSwitch* rocker = nullptr;  // set while the editor opens
    ControlFixture e;
};

TEST(CRockerSwitch, EachHalfRocksItOneWayAndItSpringsBackInBothStyles) {
    struct Case {
        long style;
        plat::Point at;
        float value;  // while held
    };
    // Size {10, 10, 50, 30}: the halves meet at h 30 (left and right) or v 20 (top and bottom); that edge belongs
    // to the first half.
    for (const Case& k :
         {Case{0, {30, 12}, -1.0f}, Case{0, {30, 20}, -1.0f}, Case{0, {30, 21}, 1.0f}, Case{0, {30, 30}, 1.0f},
          Case{1, {12, 20}, -1.0f}, Case{1, {30, 20}, -1.0f}, Case{1, {31, 20}, 1.0f}, Case{1, {50, 20}, 1.0f}}) {
        RockerEditor r(k.style);
        r.e.host().click(k.at);
        EXPECT_EQ(r.e.listener.values(), (std::vector<float>{k.value, 0.0f}))
            << k.style << " " << k.at.h << "," << k.at.v;
        EXPECT_EQ(ossra::test::guiHostCalls().edits, bracket());
    }
}

TEST(CRockerSwitch, ADragMovesBetweenHalvesAndGoesOnWhileAModifierStaysHeld) {
    RockerEditor r(0);
    // Up, down, outside (back to the value at mouse-down, as drawn: nothing to tell), then the button released
    // with shift still held: still dragging, into the upper half; then shift released too.
    r.e.host().click(
        {30, 12},
        {{{30, 25}}, {{90, 90}}, {{30, 12}, plat::kNoButton, plat::kModifierShift}, {{30, 25}, plat::kNoButton, 0}});
    EXPECT_EQ(r.e.listener.values(), (std::vector<float>{-1.0f, 1.0f, -1.0f, 0.0f}));
    EXPECT_EQ(plat::mouseScriptRemaining(), 0u);
}

TEST(CRockerSwitch, TheWheelRocksOnceAndBack) {
    for (float distance : {1.0f, -1.0f}) {
        RockerEditor r(0);
        EXPECT_EQ(r.e.host().wheel({30, 20}, distance), 1);
        EXPECT_EQ(r.e.listener.values(), (std::vector<float>{distance > 0 ? -1.0f : 1.0f, 0.0f}));
        r.rocker->setMouseEnabled(false);
        EXPECT_EQ(r.e.host().wheel({30, 20}, distance), 0);
    }
}

TEST(CRockerSwitch, ShowsTheMinusZeroAndPlusPictures) {
    RockerEditor r(0);
    EXPECT_EQ(r.e.pixel(30, 20), controls::pixelOf(kMiddle));
    for (auto [value, colour] : {std::pair{-1.0f, kUp}, std::pair{1.0f, kDown}, std::pair{0.0f, kMiddle}}) {
        r.rocker->setValue(value);
        r.e.host().idle();
        EXPECT_EQ(r.e.pixel(30, 20), controls::pixelOf(colour)) << value;
    }
}

TEST(CButtons, Snapshot) {
    ControlFixture e(
        [&](CFrame* f) {
            f->setBackground(e.art.solid(250, 40, {40, 44, 52, 0}));
            auto framed = [](CColor released, CColor pressed) {
                return [=](int h, int v) {
                    const bool edge = h == 0 || h == 29 || v % 20 == 0 || v % 20 == 19;
                    return edge ? kMiddle : v < 20 ? released : pressed;
                };
            };
            CBitmap* onOff = e.art.picture(30, 40, framed(kOff, kOn));
            auto* off = new COnOffButton(CRect(10, 10, 40, 30), nullptr, 0, onOff);
            auto* on = new COnOffButton(CRect(50, 10, 80, 30), nullptr, 0, onOff);
            on->setValue(1.0f);
            f->addView(off);
            f->addView(on);
            CPoint zero(0, 0);
            auto* kick = new CKickButton(CRect(90, 10, 120, 30), nullptr, 0, 20,
                                         e.art.picture(30, 40, framed(kOff, kDown)), zero);
            kick->setValue(1.0f);
            f->addView(kick);
            CBitmap* rock = e.art.picture(40, 60, [](int h, int v) {
                const int i = v / 20, y = v % 20;
                // The pressed half lit.
                const bool lit = (i == 0 && y < 10) || (i == 2 && y >= 10);
                return h == 0 || h == 39 || y == 0 || y == 19 ? kMiddle : lit ? (i == 0 ? kUp : kDown) : kOff;
            });
            float value = -1.0f;
            for (int x : {140, 195}) {
                auto* rocker = new CRockerSwitch(CRect(x, 10, x + 40, 30), nullptr, 0, 20, rock, zero, 0);
                rocker->setValue(value);
                value = 1.0f;
                f->addView(rocker);
            }
        },
        250, 40);
    e.host().snapshot("buttons_off_on_kick-pressed_rocker-minus_rocker-plus");
    EXPECT_EQ(e.pixel(25, 20), controls::pixelOf(kOff));
    EXPECT_EQ(e.pixel(65, 20), controls::pixelOf(kOn));
    EXPECT_EQ(e.pixel(105, 20), controls::pixelOf(kDown));
    EXPECT_EQ(e.pixel(160, 15), controls::pixelOf(kUp));
    EXPECT_EQ(e.pixel(160, 25), controls::pixelOf(kOff));
    EXPECT_EQ(e.pixel(215, 25), controls::pixelOf(kDown));
}

}  // namespace

// Sliders: where the handle is drawn for each style and value, what a drag reads for each style (the pairs of
// style bits that make drawing and dragging agree or not), free click and grabbing the handle, shift zoom,
// command-click, keys and wheel, a slider without travel, and one drawn after it was removed.
#include <gtest/gtest.h>

#include <cmath>

#include "ControlFixture.h"
#include "hyx/CFrame.h"
#include "hyx/CHorizontalSlider.h"
#include "hyx/CVerticalSlider.h"
#include "platform/events.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;
using ossra::test::GuiHost;

constexpr long kTag = 12;
// Must differ from kHandle, because the tests find the handle by its colour alone.
constexpr CColor kTrack{50, 56, 66, 0};
constexpr CColor kHandle{220, 210, 190, 0};
const CRect kVertical(20, 10, 40, 130);    // track rows 10..130, 100 of travel for a 20-high handle
const CRect kHorizontal(50, 40, 170, 60);  // track columns 50..170

// `travel` is the distance between the first and last place of the handle's leading edge: 100 is
// the track's 120 less the handle's 20, and 0 gives a slider that cannot move.
struct SliderEditor {
    SliderEditor(bool vertical, long style, float value, long travel = 100)
        : e(
              [&](CFrame* f) {
                  CPoint offset(0, 0);
                  CBitmap* handle = e.art.solid(20, 20, kHandle);
                  if (vertical) {
                      CBitmap* track = e.art.solid(20, 120, kTrack);
                      slider = new CVerticalSlider(kVertical, &e.listener, kTag, kVertical.top, kVertical.top + travel,
                                                   handle, track, offset, style);
                  } else {
                      CBitmap* track = e.art.solid(120, 20, kTrack);
                      slider = new CHorizontalSlider(kHorizontal, &e.listener, kTag, kHorizontal.left,
                                                     kHorizontal.left + travel, handle, track, offset, style);
                  }
                  // Set before the view is added, so the first drawing shows this value already.
                  // It tells the listener nothing, so the recorded calls are those of the user's
                  // actions.
                  slider->setValue(value);
                  f->addView(slider);
              },
              200, 140) {}
    // Searches the whole editor, so a handle left behind at an old place would widen the box and
    // fail the comparison.
    plat::Rect handle() const { return e.areaOf(kHandle, {0, 0, 200, 140}); }

    CSlider* slider = nullptr;  // set while the editor opens
    ControlFixture e;
};

TEST(CSlider, TheHandleIsDrawnWhereStyleAndValueSay) {
    struct Case {
        bool vertical;
        long style;
        float value;
        int along;  // the handle's leading edge from the start of the track
    };
    // Styles 0, 0x10 and 0x40 draw at (1 - value) * 100, so 0.25 lands on 75; 0x08, 0x18 and 0x20
    // draw at value * 100, so it lands on 25. A value below 0 is held at the start.
    for (const Case& k : {
             Case{true, 0, 0.0f, 100},
             Case{true, 0, 0.25f, 75},
             Case{true, 0, 1.0f, 0},       // 1 at the top
             Case{true, 0x10, 0.25f, 75},  // only drags invert
             Case{true, 0x08, 0.25f, 25},
             Case{true, 0x20, 1.0f, 100},
             Case{true, 0x18, 0.25f, 25},
             Case{true, 0x08, -0.2f, 0},  // never before the start
             Case{false, 0, 0.25f, 75},
             Case{false, 0x08, 0.25f, 25},
             Case{false, 0x20, 0.6f, 60},
             Case{false, 0x40, 0.75f, 25},
         }) {
        SliderEditor s(k.vertical, k.style, k.value);
        const plat::Rect expected = k.vertical ? plat::Rect{20, 10 + k.along, 40, 30 + k.along}
                                               : plat::Rect{50 + k.along, 40, 70 + k.along, 60};
        EXPECT_EQ(s.handle(), expected) << (k.vertical ? "vertical" : "horizontal") << " style " << k.style << " value "
                                        << k.value;
    }
}

TEST(CSlider, ADragReadsTheMouseAlongTheTravelAndOnlyOneStylePairMakesItFollowTheHandle) {
    // Free click: the grab point is half the handle (less one) past the start, rows 19 (0) to 119 (1).
    struct Case {
        long style;
        int mouse;
        float value;
        bool follows;  // the handle is drawn under the mouse afterwards
    };
    // A drag reads (row - 19) / 100, so row 44 is 0.25; 0x10, 0x18 and 0x40 take it from 1, giving
    // 0.75. The handle follows only if drawing turns the value round as well: 0x10 draws 0.75 on
    // rows 35 to 55, around the mouse, while style 0 draws its 0.25 on rows 85 to 105. Row 300 is
    // held at 1.
    for (const Case& k : {Case{0, 19, 0.0f, false}, Case{0, 119, 1.0f, false}, Case{0, 44, 0.25f, false},
                          Case{0x10, 44, 0.75f, true}, Case{0x08, 69, 0.5f, true}, Case{0x08, 44, 0.25f, true},
                          Case{0x18, 44, 0.75f, false}, Case{0x40, 119, 0.0f, true}, Case{0x08, 300, 1.0f, true}}) {
        SliderEditor s(true, k.style, 0.5f);
        s.e.host().click({30, 80}, {{{30, k.mouse}}});
        EXPECT_NEAR(s.slider->getValue(), k.value, 1e-6) << k.style << " at " << k.mouse;
        // The drag merely marks the slider dirty; the handle's pixels move in the idle pass.
        s.e.host().idle();
        const plat::Rect h = s.handle();
        const bool under = h.top <= k.mouse && k.mouse < h.bottom;
        // Below row 130 the track has ended, so the handle cannot be under the mouse there.
        if (k.mouse < 130) {
            EXPECT_EQ(under, k.follows) << k.style << " at " << k.mouse;
            if (k.follows) {
                // The grab point is 9 rows into a handle whose middle is at 10, hence the one
                // pixel allowed.
                EXPECT_LE(std::abs((h.top + h.bottom) / 2 - k.mouse), 1);
            }
        }
    }
    // Horizontal, the same rule along h.
    SliderEditor s(false, 0x08, 0.0f);
    // The start is column 50 + 9 = 59, and 109 lies 50 past it, half the travel.
    s.e.host().click({100, 50}, {{{109, 50}}});
    EXPECT_NEAR(s.slider->getValue(), 0.5f, 1e-6);
}

TEST(CSlider, ADragIsBracketedTellsEachStepAndLeavesTheSliderTheEditView) {
    SliderEditor s(true, 0x08, 0.0f);
    // Row 19 reads as 0, the value it has already. The moves to 44 and 69 read 0.25 and 0.5.
    s.e.host().click({30, 19}, {{{30, 44}}, {{30, 69}}});
    controls::expectValues(s.e.listener.values(), {0.25f, 0.5f});  // the press itself changed nothing
    // The host notes the start of an edit as tag + 1 and its end as the negative of that, here 13
    // and -13.
    EXPECT_EQ(ossra::test::guiHostCalls().edits, (std::vector<int32_t>{kTag + 1, -(kTag + 1)}));
    EXPECT_EQ(s.e.frame()->getEditView(), s.slider);
    EXPECT_TRUE(s.slider->isDirty());
    s.e.host().idle();
    EXPECT_FALSE(s.slider->isDirty());
    EXPECT_EQ(s.handle(), (plat::Rect{20, 60, 40, 80}));
}

TEST(CSlider, WithoutFreeClickOnlyAClickOnTheHandleDragsItFromWhereItWasGrabbed) {
    SliderEditor s(true, 0x08, 0.2f);  // the handle on rows 30..50
    s.slider->setFreeClick(false);
    s.e.host().click({30, 70}, {{{30, 100}}});  // beside it: nothing
    EXPECT_EQ(s.slider->getValue(), 0.2f);
    EXPECT_TRUE(s.e.listener.calls.empty());
    EXPECT_TRUE(ossra::test::guiHostCalls().edits.empty());
    // The 5 rows between the handle's top and the mouse are kept: 65 - 5 = 60, which is 50 past
    // the start and gives 0.5. A free click would read 0.46 at the same row.
    s.e.host().click({30, 35}, {{{30, 65}}});  // grabbed 5 rows in, moved 30 rows
    EXPECT_EQ(s.e.listener.values(), std::vector<float>{0.5f});
}

TEST(CSlider, ShiftMovesTheValueTenTimesSlowerWithoutAJump) {
    const uint32_t shift = plat::kModifierShift;
    {
        SliderEditor s(true, 0x08, 0.0f);
        // Shift is held from the press on, so 100 rows count as 10.
        s.e.host().click({30, 19}, {{{30, 119}, plat::kLeftButton, shift}}, plat::kLeftButton, shift);
        EXPECT_NEAR(s.slider->getValue(), 0.1f, 1e-6);  // the whole travel
    }
    // Row 69 gives 0.5. Pressing shift there sends the same value again, so 0.5 is listed twice.
    // The next 50 rows add 0.05, and without shift row 119 reads 1 once more.
    SliderEditor s(true, 0x08, 0.0f);
    s.e.host().click(
        {30, 19},
        {{{30, 69}}, {{30, 69}, plat::kLeftButton, shift}, {{30, 119}, plat::kLeftButton, shift}, {{30, 119}}});
    // Shift pressed: no jump; half the travel at a tenth; shift released: the mouse's place again.
    controls::expectValues(s.e.listener.values(), {0.5f, 0.5f, 0.55f, 1.0f});
}

TEST(CSlider, DragsRunFromZeroToOneAndOnlyBounceAppliesTheRange) {
    struct Case {
        float min, max;
        int mouse;
        float value;
    };
    // The mouse value is not scaled to the range. For 0.2 to 0.8 the middle gives 0.5 either way,
    // so the last case decides: scaled it would be 15, but 0.5 is below 10 and is raised to it.
    for (const Case& k : {Case{0.2f, 0.8f, 19, 0.2f}, Case{0.2f, 0.8f, 119, 0.8f}, Case{0.2f, 0.8f, 69, 0.5f},
                          Case{10.0f, 20.0f, 69, 10.0f}}) {
        SliderEditor s(true, 0x08, 0.5f);
        s.slider->setMin(k.min);
        s.slider->setMax(k.max);
        s.e.host().click({30, 80}, {{{30, k.mouse}}});
        EXPECT_NEAR(s.slider->getValue(), k.value, 1e-6) << k.min << ".." << k.max << " at " << k.mouse;
    }
}

TEST(CSlider, ACommandClickRestoresTheDefaultAndTellsOnlyWhenThatChangedIt) {
    // No default is set, so the slider's initial 0.5 applies. Row 100 would read 0.81 in a drag,
    // so the result also shows that no drag took place.
    for (float value : {0.5f, 0.2f}) {
        SliderEditor s(true, 0x08, value);
        s.e.host().click({30, 100}, {}, plat::kLeftButton, plat::kModifierCommand);
        EXPECT_EQ(s.slider->getValue(), 0.5f);
        EXPECT_EQ(s.e.listener.values(), value == 0.5f ? std::vector<float>{} : std::vector<float>{0.5f});
        EXPECT_TRUE(ossra::test::guiHostCalls().edits.empty());
    }
}

TEST(CSlider, KeysAndTheWheelStepAsOnTheKnob) {
    SliderEditor s(false, 0x08, 0.5f);
    // The key adds 0.01 and returns 1 for handled; the letter returns -1 and changes nothing. Two
    // wheel steps down take off 0.2, leaving 0.31.
    EXPECT_EQ(s.e.host().keyDown(0, plat::kVirtualKeyRight, 1), 1);
    EXPECT_NEAR(s.slider->getValue(), 0.51f, 1e-6);
    EXPECT_EQ(s.e.host().keyDown('a', 0, 0), -1);
    EXPECT_EQ(s.e.host().wheel({100, 50}, -2.0f), 1);
    EXPECT_NEAR(s.slider->getValue(), 0.31f, 1e-6);
    ASSERT_EQ(s.e.listener.calls.size(), 2u);
    // The listener gets a drawing context with a wheel step but not with a key, so it must be able
    // to do without one.
    EXPECT_FALSE(s.e.listener.calls[0].withContext);
    EXPECT_TRUE(s.e.listener.calls[1].withContext);
}

TEST(CSlider, ASliderWithoutTravelKeepsItsHandleAtTheStartAndIgnoresDrags) {
    // With no travel, a place on the track cannot be turned into a value by dividing by its
    // length. The press lands on the handle, so in both modes it is the lack of travel that stops
    // the drag.
    for (bool freeClick : {true, false}) {
        SliderEditor s(true, 0x08, 0.4f, 0);
        s.slider->setFreeClick(freeClick);
        EXPECT_EQ(s.handle(), (plat::Rect{20, 10, 40, 30}));
        s.e.host().click({30, 20}, {{{30, 60}}, {{30, 5}}});
        EXPECT_EQ(s.slider->getValue(), 0.4f);
        EXPECT_TRUE(s.e.listener.calls.empty());
        EXPECT_TRUE(ossra::test::guiHostCalls().edits.empty());
        // A NaN would also fail this comparison if it were stored, since it equals nothing.
        s.slider->setValue(std::nanf(""));
        EXPECT_EQ(s.slider->getValue(), 0.4f);
    }
}

TEST(CSlider, ASliderDrawnAfterItWasRemovedMakesItsOffscreenAgain) {
    SliderEditor s(true, 0x08, 0.0f);
    // With false the frame does not drop its reference, so the test has to call forget() itself at
    // the end.
    s.e.frame()->removeView(s.slider, false);  // the reference stays with the test
    s.slider->setValue(1.0f);
    // The frame no longer draws the slider, so it is called directly. The track must cover the old
    // handle at the top, or the box found below would span both.
    s.slider->draw(s.e.frame()->getFrameContext());
    EXPECT_EQ(s.handle(), (plat::Rect{20, 110, 40, 130}));
    s.slider->forget();
}

TEST(CSlider, Snapshot) {
    ControlFixture e(
        [&](CFrame* f) {
            f->setBackground(e.art.solid(200, 140, {40, 44, 52, 0}));
            CBitmap* track = e.art.picture(20, 120, [](int h, int) { return h == 9 || h == 10 ? kHandle : kTrack; });
            CBitmap* handle = e.art.picture(20, 20, [](int, int v) { return v == 9 || v == 10 ? kTrack : kHandle; });
            CPoint zero(0, 0);
            float value = 0.0f;
            for (int x : {10, 40, 70}) {
                // Style 0x10: 1 drawn at the top and a drag upwards raising the value.
                auto* s =
                    new CVerticalSlider(CRect(x, 10, x + 20, 130), nullptr, 0, 10, 110, handle, track, zero, 0x10);
                // The values 0, 0.5 and 1 put the handle's top at rows 110, 60 and 10.
                s->setValue(value);
                value += 0.5f;
                f->addView(s);
            }
            CBitmap* rail = e.art.picture(90, 20, [](int, int v) { return v == 9 || v == 10 ? kHandle : kTrack; });
            CBitmap* knob = e.art.picture(20, 20, [](int h, int) { return h == 9 || h == 10 ? kTrack : kHandle; });
            // The travel is the rail's 90 less the knob's 20, so the leading edge runs from 100 to
            // 170.
            auto* h = new CHorizontalSlider(CRect(100, 60, 190, 80), nullptr, 0, 100, 170, knob, rail, zero, 0x08);
            h->setValue(0.3f);
            f->addView(h);
        },
        200, 140);
    e.host().snapshot("sliders_vertical-0_half_1_horizontal-0.3");
    EXPECT_EQ(e.pixel(20, 125), pixelOf(kHandle));  // 0 at the bottom
    EXPECT_EQ(e.pixel(50, 65), pixelOf(kHandle));   // 0.5 in the middle
    EXPECT_EQ(e.pixel(80, 15), pixelOf(kHandle));   // 1 at the top
    // 0.3 of 70 is 21, so the knob starts at column 121. The point is 5 columns in and off the
    // rail's light middle line, which has the same colour.
    EXPECT_EQ(e.pixel(100 + 21 + 5, 65), pixelOf(kHandle));
}

}  // namespace

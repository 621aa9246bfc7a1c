// Knobs: the mapping between value and angle (and back), the dead arc, the three knob modes, linear drags with
// and without shift, circular drags across the dead arc, command-click, keys and wheel, knobs that cannot turn,
// the handle as drawn, and the film-strip knob's pictures.
#include "hyx/CKnob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlFixture.h"
#include "hyx/CAnimKnob.h"
#include "hyx/CFrame.h"
#include "hyx/CViewContainer.h"
#include "platform/events.h"
#include "tests/support/pixels.h"

namespace {

using controls::ControlFixture;
using ossra::test::GuiHost;

constexpr double kPi = 3.141592653589793;
constexpr long kTag = 4;
constexpr CColor kPanel{40, 44, 52, 0};
constexpr CColor kDisc{70, 90, 120, 0};
const CRect kKnobRect(20, 20, 61, 61);  // 41 wide: radius 20.5, centre (20.5, 20.5) within the knob

// The point of an angle (degrees, counter-clockwise from the right) at `reach` from the knob's centre,
// relative to the knob's top-left, rounded to the pixel.
CPoint atAngle(double degrees, double reach) {
    const double a = degrees * kPi / 180.0;
    return CPoint(long(std::lround(20.5 + reach * std::cos(a))), long(std::lround(20.5 - reach * std::sin(a))));
}
// The angle the default knob shows a value at: 225 degrees for the minimum, -45 for the maximum.
double angleOf(double value) { return 225.0 - 270.0 * value; }

plat::Point inWindow(const CPoint& p) { return {kKnobRect.left + p.h, kKnobRect.top + p.v}; }

// A knob on a disc over a panel, drawn once, in an open editor.
struct KnobEditor {
    explicit KnobEditor(float value = 0.0f, std::function<void(CKnob*)> setUp = {})
        : editor([&](CFrame* f) {
              CBitmap* disc = editor.art.picture(41, 41, [](int h, int v) {
                  return (h - 20) * (h - 20) + (v - 20) * (v - 20) <= 420 ? kDisc : kPanel;
              });
              knob = new CKnob(kKnobRect, &editor.listener, kTag, disc, nullptr, CPoint(0, 0));
              if (setUp) setUp(knob);
              knob->setValue(value);
              f->addView(knob);
          }) {}
    GuiHost& host() { return editor.host(); }
    std::vector<float> values() const { return editor.listener.values(); }

    CKnob* knob = nullptr;  // set while the editor opens
    ControlFixture editor;
};

std::vector<GuiHost::Step> path(std::initializer_list<plat::Point> points, uint32_t modifiers = 0) {
    std::vector<GuiHost::Step> steps;
    for (plat::Point p : points) steps.push_back({p, plat::kLeftButton, modifiers});
    return steps;
}

TEST(CKnob, ValuesMapToAnglesThroughTheTopAndBackWithinAPixel) {
    CKnob knob(kKnobRect, nullptr, 0, nullptr, nullptr, CPoint(0, 0));  // inset 3: the handle ends 17.5 out
    for (float value : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        knob.setValue(value);
        CPoint p;
        knob.valueToPoint(p);
        const double a = angleOf(value) * kPi / 180.0;
        EXPECT_NEAR(p.h, 20.5 + 17.5 * std::cos(a), 1.0) << value;
        EXPECT_NEAR(p.v, 20.5 - 17.5 * std::sin(a), 1.0) << value;
        // One pixel at that reach is 1 / (17.5 * 3 pi / 2) of the range.
        EXPECT_NEAR(knob.valueFromPoint(p), value, 1.0 / (17.5 * 1.5 * kPi) * 1.5) << value;
    }
}

TEST(CKnob, TheDeadArcReadsAsTheEndNextToIt) {
    CKnob knob(kKnobRect, nullptr, 0, nullptr, nullptr, CPoint(0, 0));
    knob.setMin(-2.0f);  // the mapping is made when the angles are set: set them again for the new range
    knob.setMax(6.0f);
    knob.setStartAngle(knob.getStartAngle());
    // Points in the dead arc read as the end next to them; points in the sweep as their angle says.
    auto byAngle = [](CPoint p) {
        double degrees = std::atan2(20.5 - p.v, p.h - 20.5) * 180.0 / kPi;
        if (degrees < -90.0) degrees += 360.0;  // the sweep runs from 225 down to -45
        return -2.0 + 8.0 * (225.0 - degrees) / 270.0;
    };
    struct Case {
        CPoint point;
        double value;  // NaN: as the angle says
    };
    const double kByAngle = std::nan("");
    for (const Case& k : {
             Case{CPoint(20, 35), -2.0},     // straight below, left of the vertical centre line
             Case{CPoint(21, 35), 6.0},      // and right of it
             Case{atAngle(-60, 12), 6.0},    // the half of the dead arc next to the end
             Case{atAngle(-120, 12), -2.0},  // the half next to the start
             Case{atAngle(-80, 12), 6.0},
             Case{atAngle(-100, 12), -2.0},
             Case{atAngle(90, 12), kByAngle},
             Case{atAngle(180, 12), kByAngle},
             Case{atAngle(220, 12), kByAngle},
             Case{atAngle(-40, 12), kByAngle},
             Case{atAngle(10, 15), kByAngle},
         }) {
        CPoint p = k.point;
        const double expected = std::isnan(k.value) ? byAngle(p) : k.value;
        EXPECT_NEAR(knob.valueFromPoint(p), expected, 1e-4) << p.h << "," << p.v;
    }
}

TEST(CKnob, TheKnobModeAndTheOptionKeyChooseCircularOrLinear) {
    struct Case {
        int32_t knobMode;
        uint32_t modifiers;
        bool linear;
    };
    for (const Case& k :
         {Case{0, 0, false}, Case{0, plat::kModifierOption, true}, Case{1, 0, false},
          Case{1, plat::kModifierOption, true}, Case{2, 0, true}, Case{2, plat::kModifierOption, false}}) {
        KnobEditor e(0.5f);
        e.host().setKnobMode(k.knobMode);
        // Press where the knob shows 0.25, then move 20 pixels right.
        const plat::Point down = inWindow(atAngle(angleOf(0.25), 15));
        e.host().click(down, path({{down.h + 20, down.v}}, k.modifiers), plat::kLeftButton, k.modifiers);
        const std::vector<float> v = e.values();
        ASSERT_FALSE(v.empty()) << k.knobMode << " " << k.modifiers;
        if (k.linear) {
            EXPECT_EQ(v.size(), 1u);  // the press alone changed nothing
            EXPECT_NEAR(v.back(), 0.6f, 1e-5);
        } else {
            EXPECT_NEAR(v.front(), 0.25f, 0.02);  // the press turned the knob to the mouse
        }
    }
}

TEST(CKnob, LinearDragsSweepTheRangeIn200PixelsOr300WithShift) {
    struct Case {
        int right, up;
        uint32_t modifiers;
        float value;
    };
    for (const Case& k : {Case{100, 100, 0, 1.0f}, Case{100, 100, plat::kModifierShift, 2.0f / 3.0f},
                          Case{150, 150, plat::kModifierShift, 1.0f}, Case{60, -20, 0, 0.2f}, Case{300, 0, 0, 1.0f},
                          Case{-50, 0, 0, 0.0f}}) {
        KnobEditor e(0.0f);
        e.host().setKnobMode(2);
        const plat::Point down{40, 40};
        e.host().click(down, path({{down.h + k.right, down.v - k.up}}, k.modifiers), plat::kLeftButton, k.modifiers);
        EXPECT_NEAR(e.knob->getValue(), k.value, 1e-5) << k.right << " " << k.up << " " << k.modifiers;
    }
}

TEST(CKnob, ShiftPressedOrReleasedInADragNeverMakesTheValueJump) {
    KnobEditor e(0.0f);
    e.host().setKnobMode(2);
    const plat::Point down{40, 40};
    const uint32_t shift = plat::kModifierShift;
    e.host().click(down, {{{90, 40}},
                          {{91, 40}, plat::kLeftButton, shift},
                          {{121, 40}, plat::kLeftButton, shift},
                          {{151, 40}},
                          {{171, 40}}});
    // 50 pixels at 1/200, then 30 at 1/300 after shift, then 30 more that still count at 1/300 (the step changes
    // where the new state is first seen), then 20 at 1/200.
    controls::expectValues(e.values(), {0.25f, 0.255f, 0.355f, 0.455f, 0.555f});
}

TEST(CKnob, ACircularSweepAcrossTheDeadArcPinsTheEndItLeftFrom) {
    KnobEditor e(0.8f);
    auto at = [](double degrees) { return inWindow(atAngle(degrees, 14)); };
    const plat::Point down = at(angleOf(0.9));
    e.host().click(down, path({at(-80), at(-100), at(200), at(angleOf(0.9))}));
    const std::vector<float> v = e.values();
    ASSERT_EQ(v.size(), 5u);  // each step while the knob reads changed (it is not redrawn during the drag)
    EXPECT_NEAR(v[0], 0.9f, 0.02);
    EXPECT_EQ(v[1], 1.0f);          // into the dead arc on the side of the maximum
    EXPECT_EQ(v[2], 1.0f);          // across to the minimum's side: still the maximum
    EXPECT_EQ(v[3], 1.0f);          // on to the low values: still pinned
    EXPECT_NEAR(v[4], 0.9f, 0.02);  // back where it left: it follows again
}

TEST(CKnob, ADragIsBracketedAndLeavesTheKnobTheEditViewAndDirtyUntilTheNextIdle) {
    KnobEditor e(0.0f);
    e.host().setKnobMode(2);
    e.host().click({40, 40}, path({{60, 40}, {80, 40}}));
    EXPECT_EQ(ossra::test::guiHostCalls().edits, (std::vector<int32_t>{kTag + 1, -(kTag + 1)}));
    controls::expectValues(e.values(), {0.1f, 0.2f});
    EXPECT_TRUE(e.editor.listener.calls[0].withContext);
    EXPECT_EQ(e.editor.frame()->getEditView(), e.knob);
    EXPECT_EQ(e.host().dropText("x", {40, 40}), plat::kDragNotAcceptedErr);  // the frame refuses while editing
    EXPECT_TRUE(e.knob->isDirty());
    e.host().idle();
    EXPECT_FALSE(e.knob->isDirty());
    // Keys now reach the knob first.
    EXPECT_EQ(e.host().keyDown(0, plat::kVirtualKeyUp), 1);
    EXPECT_NEAR(e.knob->getValue(), 0.3f, 1e-6);
}

TEST(CKnob, InsideAContainerTheMouseIsReadInTheContainersCoordinates) {
    CKnob* knob = nullptr;
    ControlFixture e([&](CFrame* f) {
        auto* box = new CViewContainer(CRect(60, 30, 160, 110), f);
        box->setBackgroundColor(kPanel);
        knob = new CKnob(kKnobRect, &e.listener, kTag, nullptr, nullptr, CPoint(0, 0));  // at (80, 50) in the window
        box->addView(knob);
        f->addView(box);
    });
    // Circular: pressed where the knob shows 0.75, dragged to where it shows 0.5.
    const plat::Point base{60 + kKnobRect.left, 30 + kKnobRect.top};
    const CPoint three = atAngle(angleOf(0.75), 15), half = atAngle(angleOf(0.5), 15);
    e.host().click({base.h + three.h, base.v + three.v}, path({{base.h + half.h, base.v + half.v}}));
    const std::vector<float> v = e.listener.values();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 0.75f, 0.02);
    EXPECT_NEAR(v[1], 0.5f, 0.02);
    e.host().idle();
    EXPECT_FALSE(knob->isDirty());
    EXPECT_GT(e.countOf(kWhiteCColor, {base.h + 15, base.v, base.h + 26, base.v + 20}), 0);  // the handle up
}

TEST(CKnob, ACommandClickRestoresTheDefaultAndTellsOnlyWhenThatChangedIt) {
    for (float value : {0.5f, 0.2f}) {
        KnobEditor e(value);
        e.host().click({40, 40}, {}, plat::kLeftButton, plat::kModifierCommand);
        EXPECT_EQ(e.knob->getValue(), 0.5f);
        EXPECT_EQ(e.values(), value == 0.5f ? std::vector<float>{} : std::vector<float>{0.5f}) << value;
        EXPECT_TRUE(ossra::test::guiHostCalls().edits.empty());
    }
}

TEST(CKnob, ArrowKeysAndTheWheelStepByTheWheelIncrement) {
    struct Key {
        uint8_t virtualKey, modifier;
        long answer;
        float change;
    };
    for (const Key& k : {Key{plat::kVirtualKeyUp, 0, 1, 0.1f}, Key{plat::kVirtualKeyUp, 1, 1, 0.01f},
                         Key{plat::kVirtualKeyRight, 0, 1, 0.1f}, Key{plat::kVirtualKeyLeft, 0, 1, -0.1f},
                         Key{plat::kVirtualKeyDown, 1, 1, -0.01f}, Key{20, 0, -1, 0.0f}}) {
        KnobEditor e(0.5f);
        EXPECT_EQ(e.host().keyDown(0, k.virtualKey, k.modifier), k.answer) << int(k.virtualKey);
        EXPECT_NEAR(e.knob->getValue(), 0.5f + k.change, 1e-6) << int(k.virtualKey);
        EXPECT_EQ(e.editor.listener.calls.size(), k.answer == 1 ? 1u : 0u);
        if (!e.editor.listener.calls.empty()) {
            EXPECT_FALSE(e.editor.listener.calls[0].withContext);
        }
    }
    struct Wheel {
        float distance;
        uint32_t modifiers;
        float value;
    };
    for (const Wheel& w : {Wheel{1.0f, 0, 0.6f}, Wheel{-2.0f, 0, 0.3f}, Wheel{1.0f, plat::kModifierShift, 0.51f},
                           Wheel{20.0f, 0, 1.0f}}) {
        KnobEditor e(0.5f);
        EXPECT_EQ(e.host().wheel({40, 40}, w.distance, w.modifiers), 1);
        EXPECT_NEAR(e.knob->getValue(), w.value, 1e-6) << w.distance;
        ASSERT_EQ(e.editor.listener.calls.size(), 1u);
        EXPECT_TRUE(e.editor.listener.calls[0].withContext);
    }
}

// Which quarters of the knob hold handle-coloured pixels.
std::string quarters(const ControlFixture& e) {
    std::string q;
    const int cx = kKnobRect.left + 20, cy = kKnobRect.top + 20;
    for (plat::Rect r :
         {plat::Rect{kKnobRect.left, kKnobRect.top, cx, cy}, plat::Rect{cx + 1, kKnobRect.top, kKnobRect.right, cy},
          plat::Rect{kKnobRect.left, cy + 1, cx, kKnobRect.bottom},
          plat::Rect{cx + 1, cy + 1, kKnobRect.right, kKnobRect.bottom}})
        q += e.countOf(kWhiteCColor, r) > 0 ? '#' : '.';
    return q;  // upper left, upper right, lower left, lower right
}

TEST(CKnob, TheHandleLineShowsTheValueAfterTheNextIdle) {
    KnobEditor e(0.0f);
    EXPECT_EQ(quarters(e.editor), "..#.");
    e.knob->setValue(1.0f);
    EXPECT_EQ(quarters(e.editor), "..#.");  // not drawn by the change
    e.host().idle();
    EXPECT_EQ(quarters(e.editor), "...#");
    // The shadow runs beside the handle, one pixel lower and left.
    EXPECT_GT(e.editor.countOf(kGreyCColor, {20, 20, 61, 61}), 10);
}

TEST(CKnob, AHandleBitmapIsCentredOnTheValuesPoint) {
    ControlFixture e([&](CFrame* f) {
        CBitmap* handle = e.art.solid(7, 7, kRedCColor);  // inset (int)(3.5 + 2.5) = 6: the handle centre 14.5 out
        auto* knob = new CKnob(kKnobRect, &e.listener, kTag, nullptr, handle, CPoint(0, 0));
        knob->setValue(0.5f);
        f->addView(knob);
    });
    // The top: point (21, 6) in the knob; the 7 x 7 picture from 3 left and 3 up of it.
    EXPECT_EQ(e.areaOf(kRedCColor, {0, 0, 200, 120}), (plat::Rect{38, 23, 45, 30}));
}

TEST(CKnob, AKnobWithoutRangeOrSweepStaysAtItsStartAndIgnoresDrags) {
    struct Case {
        const char* what;
        std::function<void(CKnob*)> setUp;
    };
    for (const Case& k : {Case{"empty range",
                               [](CKnob* knob) {
                                   knob->setMin(0.3f);
                                   knob->setMax(0.3f);
                                   knob->setStartAngle(knob->getStartAngle());
                               }},
                          Case{"no sweep", [](CKnob* knob) { knob->setRangeAngle(0.0f); }}}) {
        for (int32_t mode : {0, 2}) {
            KnobEditor e(0.3f, k.setUp);
            e.host().setKnobMode(mode);
            EXPECT_EQ(quarters(e.editor), "..#.") << k.what;  // the handle at the start angle
            e.host().click({30, 50}, path({{60, 20}, {25, 25}}));
            EXPECT_EQ(e.knob->getValue(), 0.3f) << k.what << " mode " << mode;
            EXPECT_TRUE(e.values().empty()) << k.what;
            CPoint p(30, 5);
            EXPECT_FALSE(std::isnan(e.knob->valueFromPoint(p))) << k.what;
            e.knob->setValue(std::nanf(""));
            EXPECT_EQ(e.knob->getValue(), 0.3f);
        }
    }
}

TEST(CAnimKnob, ShowsTheSubPictureOfItsValueAndNeverOneOutsideTheStrip) {
    const std::vector<CColor> colours = controls::distinctColours(31);
    CAnimKnob* knob = nullptr;
    ControlFixture e([&](CFrame* f) {
        CPoint offset(0, 0);
        knob = new CAnimKnob(CRect(100, 20, 141, 40), &e.listener, kTag, 31, 20, e.art.strip(41, 20, colours), offset);
        f->addView(knob);
    });
    struct Case {
        float value;
        int picture;
    };
    for (const Case& k : {Case{0.0f, 0}, Case{0.5f, 15}, Case{0.51f, 15}, Case{0.999f, 29}, Case{1.0f, 30},
                          Case{-0.3f, 0}, Case{1.7f, 30}, Case{50.0f, 30}}) {
        knob->setValue(k.value);
        e.host().idle();
        EXPECT_EQ(e.pixel(120, 30), controls::pixelOf(colours[size_t(k.picture)])) << k.value;
        EXPECT_EQ(e.pixel(120, 21), e.pixel(120, 39)) << k.value;  // one picture fills the knob
    }
}

TEST(CKnob, Snapshot) {
    const std::vector<CColor> colours = controls::distinctColours(11);
    ControlFixture e(
        [&](CFrame* f) {
            f->setBackground(e.art.solid(200, 70, kPanel));
            CBitmap* disc = e.art.picture(
                41, 41, [](int h, int v) { return (h - 20) * (h - 20) + (v - 20) * (v - 20) <= 420 ? kDisc : kPanel; });
            float value = 0.0f;
            for (int x : {5, 53, 101}) {
                auto* knob = new CKnob(CRect(x, 10, x + 41, 51), nullptr, 0, disc, nullptr, CPoint(0, 0));
                knob->setValue(value);
                value += 0.5f;
                f->addView(knob);
            }
            auto* handled =
                new CKnob(CRect(149, 10, 190, 51), nullptr, 0, disc, e.art.solid(7, 7, kRedCColor), CPoint(0, 0));
            handled->setValue(0.75f);
            f->addView(handled);
            CPoint offset(0, 0);
            auto* strip = new CAnimKnob(CRect(5, 55, 195, 65), nullptr, 0, 11, 10,
                                        e.art.picture(190, 110,
                                                      [&](int h, int v) {
                                                          const int i = v / 10;
                                                          return h < 19 * i ? colours[size_t(i)] : kPanel;
                                                      }),
                                        offset);
            strip->setValue(0.6f);
            f->addView(strip);
        },
        200, 70);
    e.host().snapshot("knobs_0_half_1_bitmap-handle_film-strip-0.6");
    EXPECT_EQ(e.pixel(5 + 113, 60), controls::pixelOf(colours[6]));  // 6 tenths of the bar
    EXPECT_EQ(e.pixel(5 + 114, 60), controls::pixelOf(kPanel));
}

}  // namespace

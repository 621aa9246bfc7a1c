// The logarithmic knob: linear values outside, knob positions inside (clamped, both ends fixed), a new base
// that keeps the value shown, a collapsed scale; dragging and the command-click on the position; and its
// film-strip form picking the picture that holds the position.
#include "pluginlib/CLogKnob.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlFixture.h"
#include "hyx/AEffGUIEditor.h"
#include "hyx/CFrame.h"
#include "pluginlib/CAnimLogKnob.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;
using ossra::test::GuiHost;

constexpr long kTag = 3;

// The stored position, for the tests.
class Knob : public CLogKnob {
public:
    Knob(float base, float min = 0.0f, float max = 1.0f)
        : CLogKnob(CRect(0, 0, 40, 40), nullptr, kTag, nullptr, nullptr, origin(), base) {
        setMin(min);
        setMax(max);
    }
    float position() const { return m_value; }
    static CPoint& origin() {
        static CPoint p;
        return p;
    }
};

TEST(CLogKnob, LinearValuesOnALogarithmicPosition) {
    const struct {
        const char* what;
        float base, min, max, value;
        float position, back;
    } rows[] = {
        {"base 10, middle", 10, 0, 1, 0.5f, float(std::log10(0.5 * 9 + 1)), 0.5f},
        {"the ends stay", 10, 0, 1, 1.0f, 1.0f, 1.0f},
        {"above the range: clamped", 10, 0, 1, 2.0f, 1.0f, 1.0f},
        {"below the range: clamped", 10, 0, 1, -3.0f, 0.0f, 0.0f},
        {"base 1 is base 2", 1, 0, 1, 0.5f, float(std::log2(1.5)), 0.5f},
        {"base 0.5 is base 2", 0.5f, 0, 1, 0.5f, float(std::log2(1.5)), 0.5f},
        {"another range", 2, 1, 3, 2.0f, float(std::log2((2.0 - 1) / (2.0 / 6) + 2)), 2.0f},
        {"equal ends: everything is the minimum", 10, 0.5f, 0.5f, 0.7f, 0.5f, 0.5f},
        {"powers beyond a float: the minimum", 10, 0, 60, 30.0f, 0.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Knob knob(row.base, row.min, row.max);
        knob.setValue(row.value);
        EXPECT_NEAR(knob.position(), row.position, 1e-5f);
        EXPECT_NEAR(knob.getValue(), row.back, 1e-5f);
        EXPECT_FALSE(std::isnan(knob.getValue()));
        knob.setDefaultValue(row.value);
        EXPECT_NEAR(knob.getDefaultValue(), row.back, 1e-5f);
        knob.setOldValue(row.value);
        EXPECT_NEAR(knob.getOldValue(), row.back, 1e-5f);
    }
}

TEST(CLogKnob, ANewBaseKeepsTheValueShownAndMovesTheHandle) {
    Knob knob(2);
    knob.setValue(0.25f);
    knob.setDefaultValue(0.75f);
    const float before = knob.position();
    knob.setBase(10);
    EXPECT_NEAR(knob.getValue(), 0.25f, 1e-5f);
    EXPECT_NEAR(knob.getDefaultValue(), 0.75f, 1e-5f);
    EXPECT_NEAR(knob.position(), std::log10(0.25 * 9 + 1), 1e-5f);
    EXPECT_GT(knob.position(), before);
}

TEST(CLogKnob, DragsAndRestoresItsPosition) {
    CLogKnob* knob = nullptr;
    ControlFixture e([&](CFrame* f) {
        CPoint offset(0, 0);
        CBitmap* dial = e.art.solid(60, 60, CColor{50, 60, 80, 0});
        f->addView(knob = new CLogKnob(CRect(20, 20, 80, 80), &e.listener, kTag, dial, nullptr, offset, 10));
    });
    // Linear dragging: 50 pixels right and 50 up are half of the knob's turn, a linear value of
    // (10^0.5 - 1) / 9.
    e.host().setKnobMode(2);
    e.host().click({50, 50}, {{{100, 0}}});
    const float half = float((std::sqrt(10.0) - 1) / 9);
    EXPECT_NEAR(knob->getValue(), half, 1e-4f);
    ASSERT_FALSE(e.listener.calls.empty());
    EXPECT_NEAR(e.listener.calls.back().value, half, 1e-4f);
    EXPECT_EQ(e.frame()->getEditView(), nullptr);  // it does not take the keys
    e.host().idle();
    e.host().snapshot("log_knob_half_turn");

    // A command-click goes back to the default position.
    knob->setDefaultValue(0.5f);
    e.host().click({50, 50}, {}, plat::kLeftButton, plat::kModifierCommand);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    e.host().setKnobMode(0);
}

TEST(CAnimLogKnob, ShowsThePictureThatHoldsItsPosition) {
    const std::vector<CColor> colours = controls::distinctColours(31);
    CAnimLogKnob* knob = nullptr;
    CAnimLogKnob* wide = nullptr;
    ControlFixture e([&](CFrame* f) {
        CBitmap* strip = e.art.strip(20, 20, colours);
        CPoint offset(0, 0);
        f->addView(knob = new CAnimLogKnob(CRect(10, 10, 30, 30), &e.listener, kTag, 31, 20, strip, offset, 10));
        f->addView(wide = new CAnimLogKnob(CRect(50, 10, 70, 30), &e.listener, kTag, 31, 20, strip, offset, 10));
        wide->setMax(2);  // positions run to 2, beyond the strip
    });
    const struct {
        float position;
        int picture;
    } rows[] = {{0.0f, 0}, {0.5f, 15}, {0.51f, 15}, {0.99f, 29}, {1.0f, 30}};
    for (const auto& row : rows) {
        knob->setValue(knob->transform2Lin(row.position));
        e.host().idle();
        EXPECT_EQ(e.pixel(20, 20), pixelOf(colours[size_t(row.picture)])) << row.position;
    }
    wide->setValue(2.0f);
    e.host().idle();
    EXPECT_EQ(e.pixel(60, 20), pixelOf(colours[30]));  // the last picture, not beyond the strip
    knob->setValue(knob->transform2Lin(0.5f));
    e.host().idle();
    e.host().snapshot("anim_log_knob_middle_and_beyond");
}

}  // namespace

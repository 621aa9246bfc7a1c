// The needle meter: its arc from the control's size, the needle's steps towards a value, where the tip
// points, and controls too small for an arc.
#include "pluginlib/CMeter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlFixture.h"
#include "hyx/CFrame.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

constexpr CColor kDial{220, 210, 180, 0};
constexpr CColor kNeedle{200, 30, 30, 0};

TEST(CMeter, TheArcFollowsTheControlsSize) {
    CBitmap* none = nullptr;
    CRect size(0, 0, 100, 60);
    CMeter meter(size, none, CPoint(0, 0));
    // R = (30 + 2500 / 30 -> 83) / 2 = 56.5 through the bottom corners and the top middle.
    EXPECT_EQ(meter.getPivot(), CPoint(49, 56));
    EXPECT_FLOAT_EQ(meter.getRadius(), 0.85f * 56.5f);
    EXPECT_FLOAT_EQ(meter.getAngleRange(), 2.0f * std::asin(49.0f / 56.5f));
}

TEST(CMeter, TheNeedleStepsTowardsTheValue) {
    CMeter* meter = nullptr;
    ControlFixture e([&](CFrame* f) {
        CRect size(20, 20, 120, 80);
        f->addView(meter = new CMeter(size, e.art.solid(100, 60, kDial), CPoint(0, 0)));
        meter->setNeedleColor(kNeedle);
    });
    auto step = [&](float value) {
        meter->setValue(value);
        e.host().idle();
        return meter->getShownValue();
    };
    // Up by at most 0.2 per draw, down by at most 0.05; 1.7 counts as 1.
    for (float expected : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}) EXPECT_NEAR(step(1.7f), expected, 1e-6f);
    EXPECT_EQ(meter->getValue(), 1.0f);
    for (float expected : {0.95f, 0.9f, 0.85f}) EXPECT_NEAR(step(0.0f), expected, 1e-6f);
    // Without a new value there is no draw and the needle stays.
    e.host().idle(3);
    EXPECT_NEAR(meter->getShownValue(), 0.85f, 1e-6f);

    // At 0.5 the needle stands upright over the pivot; 0 and 1 lean left and right alike.
    while (std::fabs(step(0.5f) - 0.5f) > 1e-6f) {}
    EXPECT_EQ(meter->getTip(), CPoint(49, 56 - int(0.85f * 56.5f)));
    EXPECT_EQ(e.pixel(20 + 49, 20 + 20), pixelOf(kNeedle));
    EXPECT_EQ(e.pixel(20 + 30, 20 + 20), pixelOf(kDial));
    e.host().snapshot("meter_needle_upright");
    while (step(0.0f) > 0.0f) {}
    const CPoint left = meter->getTip();
    while (step(1.0f) < 1.0f) {}
    const CPoint right = meter->getTip();
    EXPECT_LT(left.h, 49);
    EXPECT_GT(right.h, 49);
    EXPECT_NEAR(left.h + right.h, 2 * 49, 1);
    EXPECT_EQ(left.v, right.v);
}

TEST(CMeter, AControlTooSmallForAnArcDrawsNothing) {
    for (const CRect& size : {CRect(10, 10, 110, 11), CRect(10, 10, 11, 70), CRect(10, 10, 10, 10)}) {
        CMeter* meter = nullptr;
        ControlFixture e([&](CFrame* f) {
            CRect r = size;
            f->addView(meter = new CMeter(r, e.art.solid(100, 60, kDial), CPoint(0, 0)));
        });
        meter->setValue(0.5f);
        e.host().idle();
        EXPECT_EQ(e.pixel(10, 10), 0xFFFFFFFFu);
    }
}

}  // namespace

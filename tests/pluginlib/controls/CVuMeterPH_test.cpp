// The bar meter on a fake clock: bars in whole LEDs from the left, the right and the bottom, the peak mark,
// the fall of the display and of the peak in seconds, the damping defaults, the value map, and meters with
// nothing to divide by.
#include "pluginlib/CVuMeterPH.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlFixture.h"
#include "hyx/CFrame.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

constexpr CColor kLit{240, 200, 40, 0};
constexpr CColor kUnlit{40, 40, 60, 0};

struct Meters {
    // Meters of `style` over on and off pictures of width x height at (10, 10), one below the other.
    Meters(std::vector<int> styles, int width, int height, int leds = -1)
        : e(
              [=, this](CFrame* f) {
                  CBitmap* on = e.art.solid(width, height, kLit);
                  CBitmap* off = e.art.solid(width, height, kUnlit);
                  int top = 10;
                  for (int style : styles) {
                      const int n = leds >= 0 ? leds : (style == 2 ? height : width);
                      auto* m = new CVuMeterPH(CRect(10, top, 10 + width, top + height), on, off, n, style);
                      meters.push_back(m);
                      f->addView(m);
                      top += height + 10;
                  }
              },
              200, 200) {}
    // The lit pixels of meter i along its row (horizontal) or column (vertical) through its middle.
    std::string lit(int i, int width, int height, bool vertical = false) const {
        std::string s;
        const int top = 10 + i * (height + 10);
        for (int k = 0; k < (vertical ? height : width); ++k) {
            const uint32_t p = vertical ? e.pixel(10 + width / 2, top + k) : e.pixel(10 + k, top + height / 2);
            s += p == pixelOf(kLit) ? '#' : p == pixelOf(kUnlit) ? '.' : '?';
        }
        return s;
    }
    void show(int i, float value) {
        meters[size_t(i)]->setValue(value);
        e.host().idle();
    }
    std::vector<CVuMeterPH*> meters;
    ControlFixture e;
};

std::string bar(int lit, int total, int markAt = -1) {
    std::string s(size_t(total), '.');
    for (int k = 0; k < lit; ++k) s[size_t(k)] = '#';
    if (markAt >= 0) s[size_t(markAt)] = s[size_t(markAt) + 1] = '#';
    return s;
}

TEST(CVuMeterPH, LightsWholeLedsFromEachSide) {
    Meters m({1, 16}, 100, 12);
    m.meters[0]->enablePeakhold(false);
    m.meters[1]->enablePeakhold(false);
    for (const auto& [value, pixels] : {std::pair{0.5f, 50}, {0.504f, 50}, {0.506f, 51}, {1.0f, 100}, {0.0f, 0}}) {
        m.meters[0]->reset();
        m.meters[1]->reset();
        m.show(0, value);
        m.show(1, value);
        EXPECT_EQ(m.lit(0, 100, 12), bar(pixels, 100)) << value;
        std::string right = bar(pixels, 100);
        std::reverse(right.begin(), right.end());
        EXPECT_EQ(m.lit(1, 100, 12), right) << value;
    }
    // Ten LEDs over 100 pixels: 0.44 lights four of them, 0.46 five.
    Meters ten({1}, 100, 12, 10);
    ten.meters[0]->enablePeakhold(false);
    ten.show(0, 0.44f);
    EXPECT_EQ(ten.lit(0, 100, 12), bar(40, 100));
    ten.meters[0]->reset();
    ten.show(0, 0.46f);
    EXPECT_EQ(ten.lit(0, 100, 12), bar(50, 100));
}

TEST(CVuMeterPH, VerticalBarsFillFromTheBottom) {
    Meters m({2}, 12, 60);
    m.meters[0]->enablePeakhold(false);
    m.show(0, 1.0f);
    EXPECT_EQ(m.lit(0, 12, 60, true), std::string(60, '#'));
    m.meters[0]->reset();
    m.show(0, 0.25f);
    EXPECT_EQ(m.lit(0, 12, 60, true), std::string(45, '.') + std::string(15, '#'));
    m.meters[0]->reset();
    m.show(0, 0.0f);
    EXPECT_EQ(m.lit(0, 12, 60, true), std::string(60, '.'));
}

TEST(CVuMeterPH, TheDisplayFallsAndThePeakHoldsInSeconds) {
    Meters m({1}, 100, 12);
    CVuMeterPH* meter = m.meters[0];
    m.show(0, 0.8f);
    EXPECT_FLOAT_EQ(meter->getPeak(), 0.8f);
    m.show(0, 0.5f);
    EXPECT_EQ(m.lit(0, 100, 12), bar(80, 100));  // no time has passed: nothing fell
    // Ten draws a tenth of a second apart: the display halves each second, the peak holds for one.
    meter->setValue(0.0f);
    for (int i = 0; i < 10; ++i) {
        m.e.clock.advance(100);
        m.e.host().idle();
    }
    EXPECT_NEAR(meter->getOldValue(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(meter->getPeak(), 0.8f);
    EXPECT_EQ(m.lit(0, 100, 12), bar(40, 100, 78));  // the mark covers pixels 78 and 79
    m.e.host().snapshot("vu_meter_falling_with_peak");
    for (int i = 0; i < 10; ++i) {
        m.e.clock.advance(100);
        m.e.host().idle();  // the falling peak keeps the meter drawing
    }
    EXPECT_NEAR(meter->getOldValue(), 0.2f, 1e-5f);
    // Falling from the draw after the hold ran out: nine or ten tenths of a second, as the sum of the tenths
    // rounds.
    EXPECT_GE(meter->getPeak(), 0.8f * std::pow(0.707f, 1.0f) - 1e-4f);
    EXPECT_LE(meter->getPeak(), 0.8f * std::pow(0.707f, 0.9f) + 1e-4f);
    // A higher value replaces the peak at once and shows at once.
    m.show(0, 0.9f);
    EXPECT_FLOAT_EQ(meter->getPeak(), 0.9f);
    EXPECT_EQ(m.lit(0, 100, 12), bar(90, 100, 88));
}

TEST(CVuMeterPH, DampingAndTheValueMap) {
    Meters m({1}, 100, 12);
    CVuMeterPH* meter = m.meters[0];
    meter->enablePeakhold(false);
    meter->setDamping(0, -1, 2);  // defaults for the first two
    m.show(0, 1.0f);
    meter->setValue(0.0f);
    m.e.clock.advance(1000);
    m.e.host().idle();
    EXPECT_NEAR(meter->getOldValue(), 0.5f, 1e-5f);
    meter->setDamping(0.25f, 0, 0);
    meter->setValue(0.0f);
    m.e.clock.advance(1000);
    m.e.host().idle();
    EXPECT_NEAR(meter->getOldValue(), 0.125f, 1e-5f);

    // dB to the bar; more entries than LEDs are refused.
    StVU_Map map[] = {{1.0f, 0.0f}, {0.5f, -20.0f}, {0.0f, -60.0f}};
    meter->setMap(map, 3);
    meter->reset();
    meter->setValue(-10.0f);
    EXPECT_FLOAT_EQ(meter->getValue(), 0.75f);
    m.e.host().idle();
    EXPECT_EQ(m.lit(0, 100, 12), bar(75, 100));
    std::vector<StVU_Map> tooMany(101, StVU_Map{0.0f, 0.0f});
    meter->setMap(tooMany.data(), 101);
    meter->setValue(-40.0f);
    EXPECT_FLOAT_EQ(meter->getValue(), 0.25f);
}

TEST(CVuMeterPH, AMeterWithNothingToDivideByDrawsNothing) {
    const struct {
        const char* what;
        int width, leds;
        bool emptyMap;
    } rows[] = {
        {"no LEDs", 100, 0, false},
        {"no width", 0, 100, false},
        {"an empty map", 100, 100, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CVuMeterPH* meter = nullptr;
        ControlFixture e([&](CFrame* f) {
            CBitmap* on = e.art.solid(100, 12, kLit);
            f->addView(meter = new CVuMeterPH(CRect(10, 10, 10 + row.width, 22), on, nullptr, row.leds, 1));
        });
        StVU_Map none[1] = {};
        if (row.emptyMap) meter->setMap(none, 0);
        meter->setValue(0.5f);
        e.host().idle();
        EXPECT_EQ(e.pixel(15, 16), 0xFFFFFFFFu);
    }
}

}  // namespace

// The framework's two-picture buttons through the frame: the toggle and its picture, and the momentary button
// that shows its pressed value while the mouse holds it over the button and always ends at 0.
#include "pluginlib/CButtonOnOff.h"

#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hyx/CFrame.h"
#include "pluginlib/CButtonKick.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;
using ossra::test::GuiHost;

constexpr long kTag = 4;
constexpr CColor kOff{60, 60, 150, 0};
constexpr CColor kOn{230, 180, 40, 0};
constexpr CColor kOffset{200, 40, 40, 0};  // left of the off picture, where the offset skips

TEST(CButtonOnOff, AClickTogglesBetweenItsTwoPictures) {
    CButtonOnOff* button = nullptr;
    CButtonOnOff* bare = nullptr;
    ControlFixture e([&](CFrame* f) {
        CBitmap* off = e.art.picture(40, 20, [](int h, int) { return h < 10 ? kOffset : kOff; });
        CBitmap* on = e.art.solid(30, 20, kOn);
        CPoint offset(10, 0);
        f->addView(button = new CButtonOnOff(CRect(10, 10, 40, 30), &e.listener, kTag, off, on, offset));
        f->addView(bare = new CButtonOnOff(CRect(60, 10, 90, 30), &e.listener, kTag + 1, off, nullptr, offset));
    });
    e.host().snapshot("button_on_off_off");
    EXPECT_EQ(e.pixel(10, 10), pixelOf(kOff));  // the background from its offset
    e.host().click({20, 20});
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_EQ(e.pixel(20, 20), pixelOf(kOn));  // drawn at once, before any idle
    e.host().snapshot("button_on_off_on");
    e.host().click({39, 29});  // the edges belong to it
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(e.pixel(20, 20), pixelOf(kOff));
    EXPECT_EQ(e.listener.values(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_TRUE(ossra::test::guiHostCalls().edits.empty());

    // The whole part decides: 0.7 switches on, 1 and 2.5 off.
    for (const auto& [from, to] : {std::pair{0.7f, 1.0f}, {1.0f, 0.0f}, {2.5f, 0.0f}}) {
        button->setValue(from);
        e.host().click({20, 20});
        EXPECT_EQ(button->getValue(), to) << from;
    }

    // Without its handle picture it draws nothing; a disabled button takes no click.
    bare->setValue(1.0f);
    e.host().idle();
    EXPECT_EQ(e.pixel(70, 20), 0xFFFFFFFFu);
    e.listener.calls.clear();
    button->setMouseEnabled(false);
    e.host().click({20, 20});
    EXPECT_TRUE(e.listener.calls.empty());
}

TEST(CButtonKick, APressShowsThePressedValueOverTheButtonAndEndsAtZero) {
    struct Case {
        const char* what;
        float resting;
        std::vector<GuiHost::Step> drag;
        std::vector<float> calls;
    };
    const Case cases[] = {
        // The listener hears a change from what was last drawn (nothing redraws during the press), and always
        // the final 0.
        {"released inside", 0.0f, {}, {1.0f, 0.0f}},
        {"dragged out and released", 0.0f, {{{60, 60}}, {{70, 70}}}, {1.0f, 0.0f}},
        {"out and back in", 0.0f, {{{60, 60}}, {{20, 20}}}, {1.0f, 1.0f, 0.0f}},
        {"resting on: pressed is 0", 1.0f, {{{60, 60}}}, {0.0f, 0.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CButtonKick* button = nullptr;
        ControlFixture e([&](CFrame* f) {
            CPoint offset(0, 0);
            f->addView(button = new CButtonKick(CRect(10, 10, 40, 30), &e.listener, kTag, e.art.solid(30, 20, kOff),
                                                e.art.solid(30, 20, kOn), offset));
        });
        button->setValue(k.resting);
        e.host().idle();
        ossra::test::guiHostCalls().clear();
        e.host().click({20, 20}, k.drag);
        controls::expectValues(e.listener.values(), k.calls);
        EXPECT_EQ(button->getValue(), 0.0f);
        EXPECT_EQ(ossra::test::guiHostCalls().edits, (std::vector<int32_t>{kTag + 1, -(kTag + 1)}));
    }
}

TEST(CButtonKick, WorksWithoutAListener) {
    CButtonKick* button = nullptr;
    ControlFixture e([&](CFrame* f) {
        CPoint offset(0, 0);
        f->addView(button = new CButtonKick(CRect(10, 10, 40, 30), nullptr, kTag, e.art.solid(30, 20, kOff),
                                            e.art.solid(30, 20, kOn), offset));
    });
    button->setValue(1.0f);
    e.host().idle();
    EXPECT_EQ(e.pixel(20, 20), pixelOf(kOn));
    e.host().snapshot("button_kick_pressed");
    e.host().click({20, 20});
    e.host().idle();
    EXPECT_EQ(e.pixel(20, 20), pixelOf(kOff));
}

}  // namespace

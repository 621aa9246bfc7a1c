// The display controls: the movie bitmap's picture per value, the auto animation opened and closed by clicks
// and stepped picture by picture, the splash screen as the frame's modal view (and one that never splashed),
// and the VU meter's LEDs, its slow fall and a meter of no LEDs.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hyx/CAutoAnimation.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "hyx/CMovieBitmap.h"
#include "hyx/CSplashScreen.h"
#include "hyx/CVuMeter.h"
#include "platform/input.h"
#include "tests/support/pixels.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

constexpr CColor kPanel{40, 44, 52, 0};
constexpr CColor kLit{250, 190, 40, 0};
constexpr CColor kDark{70, 50, 20, 0};
constexpr CColor kSplash{90, 30, 120, 0};

// The art is one strip of 11 pictures, each 30 rows high and one plain colour, so a single pixel
// tells which picture was drawn.
TEST(CMovieBitmap, ShowsThePictureOfItsValueAndStoresAValueAboveOneAsOne) {
    const std::vector<CColor> colours = controls::distinctColours(11);
    CMovieBitmap* movie = nullptr;
    ControlFixture e([&](CFrame* f) {
        CPoint offset(0, 0);
        movie = new CMovieBitmap(CRect(10, 10, 30, 40), nullptr, 0, 11, 30, e.art.strip(20, 30, colours), offset);
        f->addView(movie);
    });
    struct Case {
        float value;
        int picture;
    };
    // 0.96 must give picture 10, where cutting 0.96 * 10 down to a whole number would give 9.
    // Values outside 0..1 show the end pictures. 1.5 stays last because the check after the loop
    // depends on it.
    for (const Case& k : {Case{0.5f, 5}, Case{0.0f, 0}, Case{-1.0f, 0}, Case{0.04f, 0}, Case{0.96f, 10}, Case{1.0f, 10},
                          Case{1.5f, 10}}) {
        movie->setValue(k.value);
        e.host().idle();
        EXPECT_EQ(e.pixel(20, 25), pixelOf(colours[size_t(k.picture)])) << k.value;
    }
    // The last value set was 1.5. CControl's setter stores what it is given, so the 1.0 found here
    // comes from the movie bitmap itself.
    EXPECT_EQ(movie->getValue(), 1.0f);
}

// An animation of 5 pictures, each 20 rows high. Its value is a row offset into the strip, not a
// fraction: picture i starts at 20 * i, so the valid starts run from 0 to 80.
struct AnimationEditor {
    AnimationEditor()
        : colours(controls::distinctColours(5)), e([this](CFrame* f) {
              CPoint offset(0, 0);
              anim = new CAutoAnimation(CRect(10, 10, 40, 30), &e.listener, 3, 5, 20, e.art.strip(30, 20, colours),
                                        offset);
              f->addView(anim);
          }) {}
    uint32_t shown() const { return e.pixel(25, 20); }
    uint32_t picture(int i) const { return pixelOf(colours[size_t(i)]); }

    // Member order matters: building e runs the lambda, which reads colours and sets anim.
    // Declared after e, colours would be read before it exists, and anim's nullptr initialiser
    // would wipe the pointer just stored.
    std::vector<CColor> colours;
    CAutoAnimation* anim = nullptr;  // set while the editor opens
    ControlFixture e;
};

TEST(CAutoAnimation, AClickOpensItAndTellsTheNextShowsTheFirstPictureAndClosesIt) {
    AnimationEditor a;
    EXPECT_EQ(a.shown(), ossra::test::kWhitePixel);  // closed: never drawn
    // 40 is the start of picture 2, so the 0 found after the click shows that opening resets the
    // value.
    a.anim->setValue(40.0f);
    a.e.host().click({25, 20});
    EXPECT_TRUE(a.anim->isWindowOpened());
    EXPECT_EQ(a.anim->getValue(), 0.0f);
    EXPECT_EQ(a.e.listener.values(), std::vector<float>{0.0f});
    a.e.host().idle();
    EXPECT_EQ(a.shown(), a.picture(0));

    // Two steps of 20 rows lead from 0 to 40, which is picture 2.
    a.anim->nextPixmap();
    a.anim->nextPixmap();
    a.e.host().idle();
    EXPECT_EQ(a.shown(), a.picture(2));
    a.e.host().click({25, 20});  // the first picture at once, without waiting for idle
    EXPECT_EQ(a.shown(), a.picture(0));
    EXPECT_FALSE(a.anim->isWindowOpened());
    // Still the one call made on opening: the closing click tells the listener nothing.
    EXPECT_EQ(a.e.listener.calls.size(), 1u);
    // 60 would be picture 3 if the animation were open.
    a.anim->setValue(60.0f);
    a.e.host().idle();
    EXPECT_EQ(a.shown(), a.picture(0));  // closed: not drawn
}

TEST(CAutoAnimation, SteppingWrapsAroundAndAnOffsetBeyondTheStripShowsItsLastPicture) {
    AnimationEditor a;
    a.anim->openWindow();
    std::vector<float> forward;
    // The strip is 5 * 20 = 100 rows high, so the fifth step reaches 100 and wraps to 0, and the
    // sixth gives 20 again.
    for (int i = 0; i < 6; ++i) {
        a.anim->nextPixmap();
        forward.push_back(a.anim->getValue());
    }
    EXPECT_EQ(forward, (std::vector<float>{20, 40, 60, 80, 0, 20}));
    a.anim->setValue(0.0f);
    a.anim->previousPixmap();
    EXPECT_EQ(a.anim->getValue(), 80.0f);
    // A plain subtraction would leave 15, in the middle of a picture; the step has to land on a
    // picture's start.
    a.anim->setValue(35.0f);  // inside the second picture
    a.anim->previousPixmap();
    EXPECT_EQ(a.anim->getValue(), 0.0f);

    struct Case {
        float value;
        int picture;
    };
    // Beyond the strip the last start, 80, is used, and below it 0. 95 lies inside the last
    // picture and still shows that picture whole.
    for (const Case& k : {Case{80.0f, 4}, Case{95.0f, 4}, Case{500.0f, 4}, Case{-10.0f, 0}, Case{20.0f, 1}}) {
        a.anim->setValue(k.value);
        a.e.host().idle();
        EXPECT_EQ(a.shown(), a.picture(k.picture)) << k.value;
        // Compares the view's bottom and top rows. Copying from row 95 as it stands would run out
        // of strip after 5 rows, and the two would differ.
        EXPECT_EQ(a.e.pixel(25, 29), a.e.pixel(25, 10)) << k.value;  // one picture, from the strip
    }
}

// A small clickable area at the lower right that grows to a 160 by 90 splash. kSize and splash
// come before e because the lambda run by e's constructor uses both.
struct SplashEditor {
    SplashEditor()
        : e([this](CFrame* f) {
              f->setBackground(e.art.solid(200, 120, kPanel));
              CRect splashRect(20, 10, 180, 100);
              CPoint offset(0, 0);
              splash = new CSplashScreen(kSize, &e.listener, 6, e.art.solid(160, 90, kSplash), splashRect, offset);
              f->addView(splash);
          }) {}
    CRect size() const {
        CRect r;
        return splash->getViewSize(r);
    }
    const CRect kSize{150, 90, 190, 110};
    CSplashScreen* splash = nullptr;  // set while the editor opens
    ControlFixture e;
};

TEST(CSplashScreen, AClickSplashesAsTheModalViewAndTheNextRestoresTheEditor) {
    SplashEditor s;
    s.e.host().click({170, 100});
    EXPECT_EQ(s.e.frame()->getModalView(), s.splash);
    EXPECT_EQ(s.size(), CRect(20, 10, 180, 100));
    EXPECT_EQ(s.e.pixel(30, 20), pixelOf(kSplash));  // drawn at once
    EXPECT_EQ(s.e.listener.values(), std::vector<float>{1.0f});

    // This point lies outside the small area, so the click only counts because the view has taken
    // on the splash's size.
    s.e.host().click({30, 20});  // anywhere on the splash
    EXPECT_EQ(s.e.frame()->getModalView(), nullptr);
    EXPECT_EQ(s.size(), s.kSize);
    EXPECT_EQ(s.e.pixel(30, 20), pixelOf(kPanel));  // the frame drew itself again
    EXPECT_EQ(s.e.listener.values(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_TRUE(s.splash->isDirty());
}

TEST(CSplashScreen, UnSplashRestoresTheSizeAndEndsTheModalState) {
    SplashEditor s;
    s.e.host().click({170, 100});
    s.splash->unSplash();
    EXPECT_EQ(s.size(), s.kSize);
    EXPECT_EQ(s.e.frame()->getModalView(), nullptr);
    EXPECT_EQ(s.splash->getValue(), 0.0f);
    // A second splash shows that unSplash left no stale modal view or size behind.
    s.e.host().click({170, 100});  // and it splashes again
    EXPECT_EQ(s.e.frame()->getModalView(), s.splash);
    s.splash->unSplash();
}

TEST(CSplashScreen, ASplashThatNeverSplashedKeepsItsSizeAndStaysClickable) {
    controls::TestArtwork art;
    CRect size(150, 90, 190, 110), splashRect(20, 10, 180, 100);
    CPoint offset(0, 0);
    controls::RecordingListener listener;
    auto* splash = new CSplashScreen(size, &listener, 6, art.solid(160, 90, kSplash), splashRect, offset);
    // An empty context is enough here, since without a frame nothing is drawn.
    CDrawContext context(nullptr, nullptr, nullptr);
    CPoint where(170, 100);
    // The click goes straight to mouse() and not through the host, so the held button has to be
    // put into the platform's state by hand.
    plat::setMouseState({{0, 0}, plat::kLeftButton, 0});
    splash->mouse(&context, where);  // no frame: it neither grows nor draws nor tells
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_TRUE(splash->isDirty());
    EXPECT_TRUE(listener.calls.empty());
    CRect now;
    EXPECT_EQ(splash->getViewSize(now), size);

    splash->unSplash();
    EXPECT_EQ(splash->getViewSize(now), size);  // nothing was saved, so nothing is restored
    EXPECT_TRUE(splash->hitTest(where));
    // Two presses cover both directions of the toggle, and neither may touch the size.
    splash->mouse(&context, where);
    splash->mouse(&context, where);
    EXPECT_EQ(splash->getViewSize(now), size);
    // The mouse state is shared by the whole process; a button left down would leak into later
    // tests.
    plat::setMouseState({{0, 0}, plat::kNoButton, 0});
    // No frame took the view over, so the test gives up the reference it got from new.
    splash->forget();
}

// A meter 100 pixels long and 10 thick, lying across when bit 0 of style is set and upright
// otherwise. With 10 LEDs each covers 10 pixels, and dividing a pixel count by the thickness gives
// the lit length.
struct MeterEditor {
    MeterEditor(long style, long leds, bool withOff = true)
        : e([=, this](CFrame* f) {
              const bool horizontal = style & 1;
              const int w = horizontal ? 100 : 10, h = horizontal ? 10 : 100;
              meter = new CVuMeter(CRect(20, 10, 20 + w, 10 + h), e.art.solid(w, h, kLit),
                                   withOff ? e.art.solid(w, h, kDark) : nullptr, leds, style);
              // A new control's old value is 1, so without this the meter would start fully lit
              // and fall from there.
              meter->setOldValue(0.0f);  // first shown dark
              f->addView(meter);
          }) {}
    // The lit pixels along the meter.
    int lit() const { return e.countOf(kLit, {20, 10, 120, 110}) / 10; }
    void show(float value) {
        meter->setOldValue(0.0f);  // whatever was shown, a rise shows at once
        meter->setValue(value);
        e.host().idle();
    }
    CVuMeter* meter = nullptr;  // set while the editor opens
    ControlFixture e;
};

TEST(CVuMeter, LightsTheLedsOfTheLevelInEitherDirection) {
    struct Case {
        long style;
        long leds;
        float level;
        int lit;  // pixels
    };
    // The level times the LED count is rounded to whole LEDs: 0.44 * 10 gives 4 and 0.46 * 10
    // gives 5. With 3 LEDs, 1.5 rounds up to 2, and 2 * 100 / 3 is 66 pixels. A count of 0 or less
    // acts as a single LED, lit at 0.6 and dark at 0.4.
    for (const Case& k : {Case{1, 10, 0.44f, 40}, Case{1, 10, 0.46f, 50}, Case{1, 10, 1.0f, 100}, Case{1, 4, 0.5f, 50},
                          Case{1, 3, 0.5f, 66}, Case{0, 10, 0.3f, 30}, Case{0, 10, 0.96f, 100}, Case{1, 0, 0.6f, 100},
                          Case{1, 0, 0.4f, 0}, Case{0, -2, 0.6f, 100}}) {
        MeterEditor m(k.style, k.leds);
        m.show(k.level);
        EXPECT_EQ(m.lit(), k.lit) << k.style << " " << k.leds << " " << k.level;
        // The off picture must fill exactly what the on picture leaves.
        EXPECT_EQ(m.e.countOf(kDark, {20, 10, 120, 110}) / 10, 100 - k.lit);
    }
    // Vertical meters light from the bottom.
    MeterEditor m(0, 10);
    m.show(0.3f);
    // Three LEDs of 10 rows light rows 80 to 109 of a meter that spans 10 to 109.
    EXPECT_EQ(m.e.pixel(25, 105), pixelOf(kLit));
    EXPECT_EQ(m.e.pixel(25, 15), pixelOf(kDark));
}

TEST(CVuMeter, FallsOneStepPerDrawRisesAtOnceAndStaysDirtyUntilItShowsTheValue) {
    MeterEditor m(1, 10);
    m.show(1.0f);
    EXPECT_EQ(m.lit(), 100);
    m.meter->setValue(0.0f);
    std::vector<int> shown;
    // The meter stays dirty while it falls, so idle keeps drawing it. The limit of 20 ends the
    // loop even if it never settles.
    for (int i = 0; i < 20 && m.meter->isDirty(); ++i) {
        m.e.host().idle();
        // Only changes are recorded, because a step smaller than one LED can leave the same number
        // lit for two draws.
        if (shown.empty() || shown.back() != m.lit()) shown.push_back(m.lit());
    }
    EXPECT_EQ(shown, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    EXPECT_FALSE(m.meter->isDirty());
    m.meter->setValue(0.8f);
    m.e.host().idle();
    EXPECT_EQ(m.lit(), 80);
    // A larger step falls faster.
    m.meter->setDecreaseStepValue(0.5f);
    // One draw takes the shown level from 0.8 to 0.3, which is 3 LEDs.
    m.meter->setValue(0.0f);
    m.e.host().idle();
    EXPECT_EQ(m.lit(), 30);
}

TEST(CVuMeter, WithoutAnOnBitmapDrawsNothingAndWithoutAnOffBitmapOnlyTheLitPart) {
    CVuMeter bare(CRect(0, 0, 10, 10), nullptr, nullptr, 10, 1);
    CDrawContext context(nullptr, nullptr, nullptr);
    bare.setValue(0.5f);
    bare.draw(&context);
    // A fall would have moved the old value from 1 towards 0.5.
    EXPECT_EQ(bare.getOldValue(), 1.0f);  // nothing happened, not even the fall
    MeterEditor m(1, 10, false);
    m.show(0.5f);
    EXPECT_EQ(m.lit(), 50);
    // At 0.5 the lit part ends at h 70; beyond it the frame's white stays untouched.
    EXPECT_EQ(m.e.pixel(100, 15), ossra::test::kWhitePixel);
}

TEST(CDisplays, Snapshot) {
    const std::vector<CColor> colours = controls::distinctColours(11);
    ControlFixture e(
        [&](CFrame* f) {
            f->setBackground(e.art.solid(200, 120, kPanel));
            CPoint zero(0, 0);
            // A strip of growing bars.
            CBitmap* bars = e.art.picture(40, 330, [&](int h, int v) {
                // Picture i carries a bar 4 * i pixels wide, so the bar's right edge tells which
                // picture is shown.
                const int i = v / 30;
                return h < 4 * i && v % 30 > 5 && v % 30 < 25 ? colours[size_t(i)] : kDark;
            });
            auto* movie = new CMovieBitmap(CRect(10, 10, 50, 40), nullptr, 0, 11, 30, bars, zero);
            movie->setValue(0.7f);
            f->addView(movie);
            auto* anim = new CAutoAnimation(CRect(60, 10, 100, 40), nullptr, 0, 11, 30, bars, zero);
            // A closed animation draws nothing, so it is opened here without a click.
            anim->openWindow();
            anim->setValue(90.0f);
            f->addView(anim);
            // The last pixel of each 10 is panel colour, which makes gaps between the LEDs. On and
            // off pictures share this grid so that the gaps stay put as LEDs light.
            CBitmap* ledsOn = e.art.picture(100, 10, [](int h, int) { return h % 10 == 9 ? kPanel : kLit; });
            CBitmap* ledsOff = e.art.picture(100, 10, [](int h, int) { return h % 10 == 9 ? kPanel : kDark; });
            auto* across = new CVuMeter(CRect(10, 60, 110, 70), ledsOn, ledsOff, 10, 1);
            across->setOldValue(0.0f);
            across->setValue(0.64f);
            f->addView(across);
            CBitmap* upOn = e.art.picture(10, 100, [](int, int v) { return v % 10 == 9 ? kPanel : kLit; });
            CBitmap* upOff = e.art.picture(10, 100, [](int, int v) { return v % 10 == 9 ? kPanel : kDark; });
            auto* up = new CVuMeter(CRect(150, 10, 160, 110), upOn, upOff, 10, 0);
            up->setOldValue(0.0f);
            up->setValue(0.3f);
            f->addView(up);
        },
        200, 120);
    e.host().snapshot("displays_movie-0.7_animation-picture-3_meters-0.64-across_0.3-up");
    // Picture 7 has a bar 28 wide: h 27 is its last pixel and h 28 is already dark.
    EXPECT_EQ(e.pixel(10 + 27, 25), pixelOf(colours[7]));
    EXPECT_EQ(e.pixel(10 + 28, 25), pixelOf(kDark));
    // 90 / 30 is picture 3, whose bar of 12 pixels ends at h 11.
    EXPECT_EQ(e.pixel(60 + 11, 25), pixelOf(colours[3]));
    // 0.64 lights 6 LEDs, or 60 pixels, so 55 falls in the last lit LED and 65 in the first dark
    // one.
    EXPECT_EQ(e.pixel(10 + 55, 65), pixelOf(kLit));
    EXPECT_EQ(e.pixel(10 + 65, 65), pixelOf(kDark));
    EXPECT_EQ(e.pixel(155, 105), pixelOf(kLit));
    EXPECT_EQ(e.pixel(155, 75), pixelOf(kDark));

    // The open splash gets an editor of its own, as it would cover most of the controls above.
    SplashEditor s;
    s.e.host().click({170, 100});
    s.e.host().snapshot("displays_splash-open");
    s.splash->unSplash();
}

}  // namespace

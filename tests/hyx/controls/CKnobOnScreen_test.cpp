// A knob on a real X server (Xvfb) through the screen backend: a real drag, given by xdotool, turns it, and the
// screen shows the handle where the headless host draws it for the value reached. The test starts its own
// server and skips only when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "ControlFixture.h"
#include "gui_effect/GuiTestEffect.h"
#include "hyx/CFrame.h"
#include "hyx/CKnob.h"
#include "platform/port.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"
#include "tests/support/gui_host.h"
#include "tests/support/pixels.h"
#include "tests/support/xserver.h"

namespace {

using gui_effect::GuiTestEffect;

constexpr plat::Point kWindowAt{40, 30};
constexpr CColor kPanel{40, 44, 52, 0};
constexpr CColor kDisc{70, 90, 120, 0};
constexpr float kStart = 0.25f;

// A knob on a disc at (20, 20) of an editor 120 x 80; it starts at kStart and drags linearly.
struct KnobOnDisc {
    explicit KnobOnDisc(controls::TestArtwork& art) {
        effect.editor()->build = [this, &art](CFrame* f) {
            f->setBackground(art.solid(120, 80, kPanel));
            CBitmap* disc = art.picture(
                41, 41, [](int h, int v) { return (h - 20) * (h - 20) + (v - 20) * (v - 20) <= 420 ? kDisc : kPanel; });
            knob = new CKnob(CRect(20, 20, 61, 61), &listener, 1, disc, nullptr, CPoint(0, 0));
            knob->setValue(kStart);
            f->addView(knob);
        };
    }
    GuiTestEffect effect{ossra::test::guiHostCallback, 120, 80};
    controls::RecordingListener listener;
    CKnob* knob = nullptr;
};

TEST(CKnobOnScreen, ARealDragTurnsTheKnobAndTheScreenShowsIt) {
    if (!ossra::test::hasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ossra::test::XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    controls::TestArtwork art;

    [[maybe_unused]] ossra::test::DisplayLibrariesLeakScope leaks;
    plat::SdlWindowBackend backend;
    ASSERT_TRUE(backend.ok()) << backend.error();
    plat::setWindowBackend(&backend);
    float reached = 0.0f;
    std::unique_ptr<plat::Port> shown;
    {
        KnobOnDisc editor(art);
        ossra::test::GuiHost host(editor.effect.getAeffect(), {kWindowAt, 0});
        host.setKnobMode(2);                               // linear: 200 pixels right or up sweep the range
        for (int i = 0; i < 20; ++i) backend.runOnce(10);  // the window appears

        // Press on the knob, move 60 pixels right in three steps, let go.
        const plat::Point at = host.toGlobal({40, 40});
        const std::string x = std::to_string(at.h), y = std::to_string(at.v);
        std::string drag = "mousemove " + x + " " + y + " mousedown 1";
        for (int dx : {20, 40, 60}) drag += " sleep 0.1 mousemove " + std::to_string(at.h + dx) + " " + y;
        drag += " sleep 0.2 mouseup 1";
        ossra::test::xdotool(drag, true);
        // The drag runs inside the knob's own loop; it ends when the button comes up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((editor.listener.calls.empty() || editor.knob->getValue() < kStart + 0.3f - 1e-4f) &&
               std::chrono::steady_clock::now() < deadline)
            backend.runOnce(20);
        for (int i = 0; i < 10; ++i) backend.runOnce(20);  // the release, and anything after it
        reached = editor.knob->getValue();
        EXPECT_NEAR(reached, kStart + 0.3f, 1e-4);
        EXPECT_FALSE(editor.listener.calls.empty());
        EXPECT_EQ(ossra::test::guiHostCalls().edits.back(), -2);  // the drag's bracket closed

        host.idle();  // the knob redraws, and the backend copies what changed to the screen
        for (int i = 0; i < 5; ++i) backend.runOnce(10);
        shown = ossra::test::screenshot(server.display(), host.window()->bounds());
        ASSERT_NE(shown, nullptr);
        ossra::test::write_snapshot(*shown, "knob_on_screen_after_real_drag");
    }
    plat::setWindowBackend(nullptr);

    // Headless, the knob set to the value the drag reached: the same picture.
    KnobOnDisc editor(art);
    ossra::test::GuiHost host(editor.effect.getAeffect(), {kWindowAt, 0});
    editor.knob->setValue(reached);
    host.idle();
    std::unique_ptr<plat::Port> expected = ossra::test::copy_of(host.port());
    EXPECT_EQ(ossra::test::differing_pixels(*shown, *expected), 0);
}

}  // namespace

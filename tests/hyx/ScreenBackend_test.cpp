// The screen backend for a person, on a real X server (Xvfb): an editor's window appears, a real click sent
// by xdotool reaches the view under it, and the screen shows exactly what the headless host draws for the
// same state. The test starts its own server and skips only when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "gui_effect/GuiEditorFixture.h"
#include "platform/port.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"
#include "tests/support/pixels.h"
#include "tests/support/xserver.h"

namespace {

using gui_effect::GuiTestEffect;
using gui_effect::Log;
using gui_effect::ProbeView;

constexpr CColor kOrange{240, 140, 20, 0};
constexpr CColor kTeal{30, 160, 150, 0};
constexpr CColor kPlum{120, 40, 110, 0};
constexpr plat::Point kWindowAt{40, 30};

// Two views side by side; a click on the right one gives it another colour.
void buildEditor(CFrame* frame, Log& log) {
    frame->addView(new ProbeView(CRect(10, 10, 90, 110), "left", &log, kOrange));
    auto* right = new ProbeView(CRect(100, 10, 190, 110), "right", &log, kTeal);
    right->onMouse = [](ProbeView* self) { self->setColor(kPlum); };
    frame->addView(right);
}

TEST(ScreenBackend, ARealClickReachesTheViewAndTheScreenShowsWhatTheHeadlessHostDraws) {
    if (!ossra::test::hasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ossra::test::XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);

    // Headless first: the picture the screen must show after the click.
    std::unique_ptr<plat::Port> expected;
    {
        GuiTestEffect effect(ossra::test::guiHostCallback);
        Log log;
        effect.editor()->build = [&log](CFrame* f) { buildEditor(f, log); };
        ossra::test::GuiHost host(effect.getAeffect(), {kWindowAt, 0});
        host.click({140, 40});
        host.idle();
        host.snapshot("screen_backend_headless");
        expected = ossra::test::copy_of(host.port());
    }

    [[maybe_unused]] ossra::test::DisplayLibrariesLeakScope leaks;
    plat::SdlWindowBackend backend;
    ASSERT_TRUE(backend.ok()) << backend.error();
    plat::setWindowBackend(&backend);
    {
        GuiTestEffect effect(ossra::test::guiHostCallback);
        Log log;
        effect.editor()->build = [&log](CFrame* f) { buildEditor(f, log); };
        ossra::test::GuiHost host(effect.getAeffect(), {kWindowAt, 0});
        for (int i = 0; i < 20; ++i) backend.runOnce(10);  // the window appears
        log.clear();

        const plat::Point at = host.toGlobal({140, 40});
        ASSERT_EQ(ossra::test::xdotool("mousemove " + std::to_string(at.h) + " " + std::to_string(at.v) + " click 1"),
                  0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (log.empty() && std::chrono::steady_clock::now() < deadline) backend.runOnce(20);
        EXPECT_EQ(log, Log{"right mouse 140 40"});

        host.idle();  // the clicked view redraws, and the backend copies what changed to the screen
        for (int i = 0; i < 5; ++i) backend.runOnce(10);
        const plat::Rect bounds = host.window()->bounds();
        std::unique_ptr<plat::Port> shown = ossra::test::screenshot(server.display(), bounds);
        ASSERT_NE(shown, nullptr);
        ossra::test::write_snapshot(*shown, "screen_backend_xvfb");
        EXPECT_EQ(ossra::test::differing_pixels(*shown, *expected), 0);
        EXPECT_EQ(shown->pixel(150, 50) | 0xFF, 0x78286EFFu);  // the clicked view's new colour
    }
    plat::setWindowBackend(nullptr);
}

}  // namespace

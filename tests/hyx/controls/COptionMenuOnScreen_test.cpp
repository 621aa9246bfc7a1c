// An option menu on a real X server (Xvfb) through the screen backend: a real click, given by xdotool, pops the
// menu up over the editor, a second click chooses an entry, the listener hears it, and the screen shows the
// chosen entry where the headless host draws it. The test starts its own server and skips only when Xvfb or
// xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ControlFixture.h"
#include "gui_effect/GuiTestEffect.h"
#include "hyx/CFrame.h"
#include "hyx/COptionMenu.h"
#include "platform/menu.h"
#include "platform/menu_drawing.h"
#include "platform/port.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"
#include "tests/support/gui_host.h"
#include "tests/support/pixels.h"
#include "tests/support/xserver.h"

namespace {

using gui_effect::GuiTestEffect;

constexpr plat::Point kWindowAt{40, 30};
constexpr CColor kPanel{36, 40, 48, 0};
constexpr CColor kField{60, 66, 80, 0};
constexpr CColor kText{230, 232, 236, 0};
const CRect kSize(20, 30, 140, 44);  // 14 pixels tall, as the editors' menus are
const char* const kEntries[] = {"Stereo", "Surround", "Mono"};

// One option menu (font 6, the current entry checked) over a field picture on a panel.
struct MenuOnPanel {
    explicit MenuOnPanel(controls::TestArtwork& art) {
        effect.editor()->build = [this, &art](CFrame* f) {
            f->setBackground(art.solid(200, 120, kPanel));
            menu = new COptionMenu(kSize, &listener, 5, art.solid(120, 14, kField), nullptr, kCheckStyle);
            menu->setFont(6);
            menu->setFontColor(kText);
            menu->setHoriAlign(kLeftAlign);
            for (const char* e : kEntries) menu->addEntry(const_cast<char*>(e));
            f->addView(menu);
        };
    }
    GuiTestEffect effect{ossra::test::guiHostCallback, 200, 120};
    controls::RecordingListener listener;
    COptionMenu* menu = nullptr;
};

std::string at(plat::Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }

TEST(COptionMenuOnScreen, ARealClickPopsTheMenuUpAndASecondOneChoosesAnEntry) {
    if (!ossra::test::hasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ossra::test::XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    controls::TestArtwork art;

    // Where the menu's third entry lies: the menu pops up with its first entry at the control's bottom left.
    plat::Menu probe(1, "PopUp");
    for (const char* e : kEntries) probe.appendItem(e);
    const plat::MenuLayout layout = plat::layoutMenu(probe);

    [[maybe_unused]] ossra::test::DisplayLibrariesLeakScope leaks;
    plat::SdlWindowBackend backend;
    ASSERT_TRUE(backend.ok()) << backend.error();
    plat::setWindowBackend(&backend);
    std::unique_ptr<plat::Port> shown;
    std::unique_ptr<plat::Port> popped;
    {
        MenuOnPanel editor(art);
        ossra::test::GuiHost host(editor.effect.getAeffect(), {kWindowAt, 0});
        for (int i = 0; i < 20; ++i) backend.runOnce(10);  // the window appears

        const plat::Point click = host.toGlobal({60, 37});
        const plat::Point corner = host.toGlobal({20, 44});
        const plat::Rect third = layout.items[2];
        const plat::Point choice{corner.h + 30, corner.v - layout.items[0].top + (third.top + third.bottom) / 2};
        // The person clicks, looks at the menu, and clicks an entry; the clicks run inside the backend's loop.
        std::thread person([&] {
            ossra::test::xdotool("mousemove " + at(click) + " click 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            popped = ossra::test::screenshot(server.display(), {0, 0, 320, 240});
            ossra::test::xdotool("mousemove " + at(choice) + " click 1");
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (editor.listener.calls.empty() && std::chrono::steady_clock::now() < deadline) backend.runOnce(20);
        person.join();
        ASSERT_EQ(editor.listener.calls.size(), 1u);
        EXPECT_EQ(editor.listener.calls[0].tag, 5);
        EXPECT_FLOAT_EQ(editor.listener.calls[0].value, 2.0f);
        EXPECT_EQ(editor.menu->getCurrent(), 2);
        EXPECT_EQ(plat::menuListSize(), 0u);

        host.idle();  // the menu shows its new entry, and the backend copies it to the screen
        for (int i = 0; i < 5; ++i) backend.runOnce(10);
        shown = ossra::test::screenshot(server.display(), host.window()->bounds());
        ASSERT_NE(shown, nullptr);
        ossra::test::write_snapshot(*shown, "option_menu_on_screen_after_choice");
    }
    plat::setWindowBackend(nullptr);
    ASSERT_NE(popped, nullptr);
    ossra::test::write_snapshot(*popped, "option_menu_on_screen_popped_up");
    // The menu lay over the editor, its first entry at the control's bottom-left corner, "Stereo" checked.
    plat::Menu drawn(2, "PopUp");
    for (const char* e : kEntries) drawn.appendItem(e);
    drawn.checkItem(1, true);
    plat::Port expectedMenu(layout.width, layout.height);
    plat::drawMenu(expectedMenu, drawn, layout, {0, 0}, 0);
    const plat::Point corner{kWindowAt.h + 20, kWindowAt.v + 44 - layout.items[0].top};
    EXPECT_EQ(ossra::test::differing_pixels(expectedMenu, *popped, corner), 0);

    // Headless, the menu set to the chosen entry: the same picture.
    MenuOnPanel editor(art);
    ossra::test::GuiHost host(editor.effect.getAeffect(), {kWindowAt, 0});
    editor.menu->setValue(2.0f);
    host.idle();
    EXPECT_EQ(ossra::test::differing_pixels(*shown, host.port()), 0);
}

}  // namespace

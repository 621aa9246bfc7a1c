// The screen backend's pop-up menus on a real X server (Xvfb): the menu appears where it was asked over the
// window it pops up from, and real input from xdotool (given while the pop-up's modal loop runs) chooses with
// the mouse, through a sub-menu with the keys, or dismisses with a click elsewhere. Skips only when Xvfb or
// xdotool is not installed.
#include "platform/menu.h"

#include "platform/menu_drawing.h"
#include "platform/port.h"
#include "platform/screen.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"
#include "tests/support/pixels.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using plat::Menu;

std::string at(plat::Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }

TEST(SdlMenu, RealInputChoosesOrDismisses) {
    if (!ossra::test::hasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ossra::test::XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    [[maybe_unused]] ossra::test::DisplayLibrariesLeakScope leaks;
    plat::SdlWindowBackend backend;
    ASSERT_TRUE(backend.ok()) << backend.error();
    plat::setWindowBackend(&backend);
    EXPECT_EQ(plat::mainScreenBounds(), (plat::Rect{0, 0, 640, 480})) << "the display's area";

    Menu root(plat::uniqueMenuId(), "PopUp");
    Menu sub(plat::uniqueMenuId(), "PopUp");
    root.appendItem("One");
    root.appendItem("-");
    root.enableItem(root.appendItem("Two"), false);
    root.setItemHierarchicalMenu(root.appendItem("Sub"), sub.id());
    root.checkItem(root.appendItem("Last"), true);
    sub.appendItem("Deep");
    sub.appendItem("Deeper");
    plat::insertMenu(&root, plat::kInsertHierarchicalMenu);
    plat::insertMenu(&sub, plat::kInsertHierarchicalMenu);
    const plat::MenuLayout layout = plat::layoutMenu(root);
    const plat::Point where{120, 100};
    // The centre of an item of the root menu popped up at `where` with item 1 there.
    auto item = [&](int32_t number) {
        const plat::Rect r = layout.items[size_t(number - 1)];
        return plat::Point{where.h + 30, where.v - layout.items[0].top + (r.top + r.bottom) / 2};
    };

    // The window the menu pops up from, with the mouse in it (as after the click that pops a menu up).
    plat::Window* window = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {40, 40, 400, 300});
    window->show();
    auto mouseInWindow = [&] {
        ossra::test::xdotool("mousemove 60 60");
        // No window manager gives the keyboard focus: the window under the mouse takes it.
        std::system("eval $(xdotool getmouselocation --shell) && xdotool windowfocus $WINDOW");
        for (int i = 0; i < 10; ++i) backend.runOnce(10);
    };

    // The mouse: move onto "Last" and click it; the screen shows the menu meanwhile.
    mouseInWindow();
    std::unique_ptr<plat::Port> shown;
    std::thread person([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ossra::test::xdotool("mousemove " + at(item(5)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        shown = ossra::test::screenshot(
            server.display(), {where.h - 10, where.v - 10, where.h + layout.width + 10, where.v + layout.height + 10});
        ossra::test::xdotool("click 1");
    });
    EXPECT_EQ(plat::popUpMenuSelect(&root, where, 1), (int32_t(root.id()) << 16) | 5);
    person.join();
    ASSERT_NE(shown, nullptr);
    ossra::test::write_snapshot(*shown, "menu_popup_xvfb");
    // The screen shows the menu's own picture, "Last" highlighted, with item 1 at the point asked for.
    plat::Port expected(layout.width, layout.height);
    plat::drawMenu(expected, root, layout, {0, 0}, 5);
    EXPECT_EQ(ossra::test::differing_pixels(expected, *shown, {10, 10 - layout.items[0].top}), 0);

    // The keys: down to "Sub" (past the separator and the disabled item), into it, return.
    mouseInWindow();
    person = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // A person types no faster than this; faster keys race the sub-menu window for the focus.
        ossra::test::xdotool("key --delay 150 Down Down Right Down Return");
    });
    EXPECT_EQ(plat::popUpMenuSelect(&root, where, 1), (int32_t(sub.id()) << 16) | 2);
    person.join();

    // The mouse through the sub-menu: rest on "Sub", then onto its first item, and click.
    mouseInWindow();
    person = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ossra::test::xdotool("mousemove " + at(item(4)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const plat::Point deep{where.h + layout.width + 20, item(4).v};
        ossra::test::xdotool("mousemove " + at(deep) + " sleep 0.2 click 1");
    });
    EXPECT_EQ(plat::popUpMenuSelect(&root, where, 1), (int32_t(sub.id()) << 16) | 1);
    person.join();

    // A click on a disabled item keeps the menu up; a click elsewhere in the window dismisses it.
    mouseInWindow();
    person = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ossra::test::xdotool("mousemove " + at(item(3)) + " click 1 sleep 0.2 mousemove 300 250 click 1");
    });
    EXPECT_EQ(plat::popUpMenuSelect(&root, where, 1), 0);
    person.join();

    plat::deleteMenu(root.id());
    plat::deleteMenu(sub.id());
    window->release();
    plat::setWindowBackend(nullptr);
}

}  // namespace

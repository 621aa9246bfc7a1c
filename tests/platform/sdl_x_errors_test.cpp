// The screen backend on a real X server (Xvfb): an error about a window that is gone, read only when its
// connection closes (as the toolkit's own wake-up connection is closed when its video shuts down), does not end
// the process. Skips only when Xvfb or xdotool is not installed.
#include "platform/sdl_window_backend.h"
#include "platform/window_backend.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <cstdlib>

// After gtest, whose names Xlib's macros would replace.
#include <X11/Xlib.h>

namespace {

TEST(SdlXErrors, AnErrorAboutAWindowThatIsGoneEndsNothing) {
    if (!ossra::test::hasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ossra::test::XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    [[maybe_unused]] ossra::test::DisplayLibrariesLeakScope leaks;

    Display* other = XOpenDisplay(server.display().c_str());
    ASSERT_NE(other, nullptr);
    {
        plat::SdlWindowBackend backend;
        ASSERT_TRUE(backend.ok()) << backend.error();
        // A message to a window id nobody has: the server's BadWindow waits unread on this connection.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.format = 32;
        e.xclient.window = 0x3FFFF0;
        XSendEvent(other, 0x3FFFF0, False, NoEventMask, &e);
        XFlush(other);
    }                      // the backend's video shuts down here
    XCloseDisplay(other);  // reads the error: with Xlib's default handler, exit(1)
    SUCCEED();
}

}  // namespace

// Tests on a real X server: an Xvfb of the test's own, what it shows read back, and xdotool for real input.
//
//   if (!ossra::test::hasXTools()) GTEST_SKIP() << ...;   // Xvfb or xdotool missing
//   ossra::test::XServer server;                          // started on a free display, ended with the test
//   setenv("DISPLAY", server.display().c_str(), 1);
//   ossra::test::xdotool("mousemove 140 40 click 1");     // real input, as a person gives it
//   auto shown = ossra::test::screenshot(server.display(), bounds);
#pragma once

#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/geometry.h"

namespace plat {
class Port;
}

namespace ossra::test {

bool onPath(const std::string& program);
// Both Xvfb and xdotool are installed.
bool hasXTools();

// An X server of our own (640 x 480, 24 bits) on a display it picks itself; empty display() when it did not start.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return m_display; }

private:
    int m_pid = -1;
    std::string m_display;
};

// Runs xdotool with the arguments (on $DISPLAY) and answers its exit status; with `inBackground` it does not
// wait (for input given while the test's own thread is inside a modal loop).
int xdotool(const std::string& arguments, bool inBackground = false);

// What the X server shows in the rectangle, as a port (read back from the server, not from our own buffers).
std::unique_ptr<plat::Port> screenshot(const std::string& display, const plat::Rect& r);

// The display libraries that SDL loads (and unloads again) keep allocations of their own for the life of the
// process; while the screen is in use, the leak check looks away. The toolkit's own references are checked by
// the headless tests.
class DisplayLibrariesLeakScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    DisplayLibrariesLeakScope() { __lsan_disable(); }
    ~DisplayLibrariesLeakScope() { __lsan_enable(); }
#endif
};

}  // namespace ossra::test

// The screen backend for a person, on a real X server (Xvfb): an editor's window appears, a real click sent
// by xdotool reaches the view under it, and the screen shows exactly what the headless host draws for the
// same state. The test starts its own server and skips only when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <cstdlib>
#include <string>

#include "gui_effect/GuiEditorFixture.h"
#include "platform/port.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"
#include "tests/support/pixels.h"

namespace {

using gui_effect::GuiTestEffect;
using gui_effect::Log;
using gui_effect::ProbeView;

constexpr CColor kOrange{240, 140, 20, 0};
constexpr CColor kTeal{30, 160, 150, 0};
constexpr CColor kPlum{120, 40, 110, 0};
constexpr plat::Point kWindowAt{40, 30};

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An X server of our own on a display it picks itself (-displayfd), ended with the test.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~XServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// What the X server shows in the rectangle, as a port (read back from the server, not from our own buffers).
std::unique_ptr<plat::Port> screenshot(const std::string& display, const plat::Rect& r) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return nullptr;
    XImage* image = XGetImage(d, DefaultRootWindow(d), r.left, r.top, unsigned(r.width()), unsigned(r.height()),
                              AllPlanes, ZPixmap);
    std::unique_ptr<plat::Port> port;
    if (image) {
        port = std::make_unique<plat::Port>(r.width(), r.height());
        for (int32_t v = 0; v < r.height(); ++v) {
            for (int32_t h = 0; h < r.width(); ++h) {
                const unsigned long x = XGetPixel(image, h, v);
                uint8_t* p = port->pixels() + (size_t(v) * size_t(r.width()) + size_t(h)) * plat::Port::kBytesPerPixel;
                p[0] = uint8_t((x & image->red_mask) >> __builtin_ctzl(image->red_mask));
                p[1] = uint8_t((x & image->green_mask) >> __builtin_ctzl(image->green_mask));
                p[2] = uint8_t((x & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
                p[3] = 0xFF;
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return port;
}

// Two views side by side; a click on the right one gives it another colour.
void buildEditor(CFrame* frame, Log& log) {
    frame->addView(new ProbeView(CRect(10, 10, 90, 110), "left", &log, kOrange));
    auto* right = new ProbeView(CRect(100, 10, 190, 110), "right", &log, kTeal);
    right->onMouse = [](ProbeView* self) { self->setColor(kPlum); };
    frame->addView(right);
}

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

int differingPixels(const plat::Port& a, const plat::Port& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (int32_t v = 0; v < a.height(); ++v)
        for (int32_t h = 0; h < a.width(); ++h) n += (a.pixel(h, v) | 0xFF) != (b.pixel(h, v) | 0xFF);
    return n;
}

TEST(ScreenBackend, ARealClickReachesTheViewAndTheScreenShowsWhatTheHeadlessHostDraws) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    XServer server;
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
        expected = std::make_unique<plat::Port>(host.port().width(), host.port().height());
        std::copy(host.port().pixels(), host.port().pixels() + host.port().width() * host.port().height() * 4,
                  expected->pixels());
    }

    [[maybe_unused]] DisplayLibrariesLeakScope leaks;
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
        const std::string click = "xdotool mousemove " + std::to_string(at.h) + " " + std::to_string(at.v) + " click 1";
        ASSERT_EQ(std::system(click.c_str()), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (log.empty() && std::chrono::steady_clock::now() < deadline) backend.runOnce(20);
        EXPECT_EQ(log, Log{"right mouse 140 40"});

        host.idle();  // the clicked view redraws, and the backend copies what changed to the screen
        for (int i = 0; i < 5; ++i) backend.runOnce(10);
        const plat::Rect bounds = host.window()->bounds();
        std::unique_ptr<plat::Port> shown = screenshot(server.display(), bounds);
        ASSERT_NE(shown, nullptr);
        ossra::test::write_snapshot(*shown, "screen_backend_xvfb");
        EXPECT_EQ(differingPixels(*shown, *expected), 0);
        EXPECT_EQ(shown->pixel(150, 50) | 0xFF, 0x78286EFFu);  // the clicked view's new colour
    }
    plat::setWindowBackend(nullptr);
}

}  // namespace

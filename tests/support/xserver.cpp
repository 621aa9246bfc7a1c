/*
 * Starts a private Xvfb as a child process and reads pixels back from it through Xlib. The child
 * reports its display number through a pipe and the constructor waits for it, so a non-empty
 * display() means that clients can connect. The server ends when the XServer object is destroyed,
 * so screenshots of it have to be taken before that.
 */
#include "tests/support/xserver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/port.h"

namespace ossra::test {

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool hasXTools() { return onPath("Xvfb") && onPath("xdotool"); }

XServer::XServer() {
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
    // With the parent's copy of the write end closed, read returns 0 as soon as a child that could
    // not start exits, instead of waiting out the timeout.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The ten seconds apply to each byte; after a failed fork, m_pid is -1 and the loop is
    // skipped.
    while (m_pid > 0 && poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) m_display = ":" + number;
}

XServer::~XServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // Reaps the child so that no zombie process is left.
    waitpid(m_pid, nullptr, 0);
}

int xdotool(const std::string& arguments, bool inBackground) {
    return std::system(("xdotool " + arguments + (inBackground ? " &" : "")).c_str());
}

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
                // Shifting by the mask's trailing zeros brings the channel down to 0..255: with
                // mask 0xFF0000, 0x123456 gives 0x120000 >> 16 = 0x12.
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

}  // namespace ossra::test

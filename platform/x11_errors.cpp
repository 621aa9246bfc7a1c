#include "platform/x11_errors.h"

#include <X11/Xlib.h>

#include <mutex>

namespace plat {
namespace {

XErrorHandler g_previous = nullptr;

int dropVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void tolerateVanishedXWindows() {
    static std::once_flag once;
    std::call_once(once, [] { g_previous = XSetErrorHandler(dropVanishedWindows); });
}

}  // namespace plat

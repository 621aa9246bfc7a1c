#include "platform/x11_errors.h"

#include <X11/Xlib.h>

namespace plat {
namespace {

XErrorHandler g_previous = nullptr;

int dropVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    // A handler set after ours that passes its errors back to us ends the round here.
    static thread_local bool passing = false;
    if (passing || g_previous == nullptr) return 0;
    passing = true;
    const int answer = g_previous(display, error);
    passing = false;
    return answer;
}

}  // namespace

void tolerateVanishedXWindows() {
    const XErrorHandler replaced = XSetErrorHandler(dropVanishedWindows);
    if (replaced != dropVanishedWindows) g_previous = replaced;
}

}  // namespace plat

#include "platform/x11_errors.h"

#include <X11/Xlib.h>

namespace plat {
namespace {

XErrorHandler g_previous = nullptr;

int dropVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void tolerateVanishedXWindows() {
    // Xlib answers the handler it replaces; when that is not ours, someone set theirs since, and it is the one
    // to pass the other errors to.
    const XErrorHandler replaced = XSetErrorHandler(dropVanishedWindows);
    if (replaced != dropVanishedWindows) g_previous = replaced;
}

}  // namespace plat

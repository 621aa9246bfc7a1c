/*
 * Holds the one backend that windows report to, and the variant that logs each report as a line of
 * text. A static headless backend stands in when no other is installed, so windowBackend() has an
 * object to return even before any setup.
 */
#include "platform/window_backend.h"

#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace plat {
namespace {

WindowBackend headless;
WindowBackend* installed = &headless;

std::string rectText(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

std::string line(const char* what, const Window& window) {
    return std::string(what) + " " + std::to_string(window.id());
}

}  // namespace

void WindowBackend::runSlice(uint32_t milliseconds) {
    // Without a fake clock the slice returns at once and no time is waited.
    if (FakeClock* clock = FakeClock::installed()) clock->advance(milliseconds);
}

int32_t WindowBackend::popUpMenu(Menu& menu, Point where, int16_t popUpItem) {
    return chooseFromMenuScript(menu, where, popUpItem);
}

WindowBackend* setWindowBackend(WindowBackend* backend) {
    // The headless default is reported as null, so passing the result back to setWindowBackend
    // restores whatever was there before.
    WindowBackend* previous = installed == &headless ? nullptr : installed;
    installed = backend ? backend : &headless;
    return previous;
}

WindowBackend& windowBackend() { return *installed; }

void RecordingWindowBackend::windowCreated(Window& window) {
    log.push_back(line("create", window) + " class " + std::to_string(window.windowClass()));
}

// Runs from the window's destructor, at a point where its id can still be read.
void RecordingWindowBackend::windowDestroyed(Window& window) { log.push_back(line("destroy", window)); }

void RecordingWindowBackend::windowShown(Window& window) { log.push_back(line("show", window)); }

void RecordingWindowBackend::windowHidden(Window& window) { log.push_back(line("hide", window)); }

void RecordingWindowBackend::windowMoved(Window& window) {
    // Window stores its new bounds before this call, so the line shows where the window went, not
    // where it was.
    log.push_back(line("bounds", window) + " " + rectText(window.bounds()));
}

void RecordingWindowBackend::windowDrawn(Window& window, const Rect& area) {
    log.push_back(line("draw", window) + " " + rectText(area));
}

}  // namespace plat

// The window backend: what puts windows on a screen and takes a person's input. Windows tell the installed
// backend of every change; the default is headless (it shows nothing: a window's picture stays in its port, and
// input comes from tests, input.h). A backend for a real screen (sdl_window_backend.h) copies a window's port
// where it is told the window was drawn and feeds the mouse state from the person's mouse; the recording
// backend writes one line per change, for tests. Main thread only.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Menu;
class Window;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual void windowCreated(Window&) {}
    virtual void windowDestroyed(Window&) {}
    virtual void windowShown(Window&) {}
    virtual void windowHidden(Window&) {}
    virtual void windowMoved(Window&) {}  // new bounds (position or size)
    // The pixels of `area` (port coordinates) of the window's port are new.
    virtual void windowDrawn(Window&, const Rect& /*area*/) {}
    virtual void cursorChanged(int32_t /*cursor*/) {}

    // True when the backend feeds the mouse state from a person's mouse (input.h then takes no script and
    // polls without limit).
    virtual bool providesInput() const { return false; }
    // Takes the mouse and modifier input that arrived (called by each mouse-position query): the backend sets
    // the mouse state and drops the button events it took, so they are not handled a second time.
    virtual void pumpInput() {}
    // One slice of the event loop (event_queue.h): takes the input and lets the time pass. Headless: a fake
    // clock moves on by the slice; the real clock is not waited for.
    virtual void runSlice(uint32_t milliseconds);
    // Lets the person choose from a pop-up menu (menu.h, popUpMenuSelect) and answers the choice. Headless: the
    // script of choices answers (chooseFromMenuScript).
    virtual int32_t popUpMenu(Menu& menu, Point where, int16_t popUpItem);
};

// Installs the backend of every window and returns the previous one; null restores the headless default.
// The backend is borrowed: it must outlive its installation.
WindowBackend* setWindowBackend(WindowBackend* backend);
WindowBackend& windowBackend();

// Records "create 2 class 14", "show 2", "hide 2", "bounds 2 10 20 110 220", "draw 2 0 0 100 50" and
// "destroy 2" (the window's id, then its class, bounds or the drawn area as left top right bottom).
class RecordingWindowBackend : public WindowBackend {
public:
    void windowCreated(Window& window) override;
    void windowDestroyed(Window& window) override;
    void windowShown(Window& window) override;
    void windowHidden(Window& window) override;
    void windowMoved(Window& window) override;
    void windowDrawn(Window& window, const Rect& area) override;

    std::vector<std::string> log;
};

}  // namespace plat

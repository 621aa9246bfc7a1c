// The window backend for a person: every shown window of the process appears on the screen through SDL2, and
// the person's mouse, keyboard and drops come back to the windows. The platform's windows stay what they are
// (ports on the virtual screen); this backend only shows them and feeds them input.
//
// - A window's port is copied to its screen window wherever the port was drawn, and all of it again when the
//   screen asks (uncovered).
// - The mouse state (input.h) follows the person's mouse. A drag loop polls the position: that query takes the
//   mouse events that arrived (motion, presses, releases) and drops them, so the event loop never handles them a
//   second time. Keys, wheel, drops and window requests stay queued for the event loop.
// - Files and text dropped on a window arrive as a drop (drag.h): files as absolute paths, text as its bytes
//   in Mac OS Roman ('?' for a character the set lacks). Typed characters arrive in Mac OS Roman too; one the
//   set lacks is not typed.
// - Modifier keys: Ctrl is command, Alt option, Shift shift, the Windows (super) key control.
// - The main screen's bounds (screen.h) are the display's usable area while the backend lives.
//
// Chosen at run time: construct it, check ok(), install it (setWindowBackend) before the windows are shown,
// run runOnce in the host's loop, uninstall it before it ends. One at a time; main thread only.
#pragma once

#include "platform/window_backend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plat {

class Drag;
class Port;

class SdlWindowBackend : public WindowBackend {
public:
    // Opens the display; without one (no screen, no DISPLAY) ok() is false and error() tells why.
    SdlWindowBackend();
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;
    ~SdlWindowBackend() override;

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

    void windowDestroyed(Window& window) override;
    void windowShown(Window& window) override;
    void windowHidden(Window& window) override;
    void windowMoved(Window& window) override;
    void windowDrawn(Window& window, const Rect& area) override;
    void cursorChanged(int32_t cursor) override;

    bool providesInput() const override { return m_ok; }
    void pumpInput() override;
    void runSlice(uint32_t milliseconds) override;
    // A pop-up menu as a modal overlay over the windows (sdl_menu_overlay.cpp): borderless screen windows at
    // the menu's place, one per open sub-menu. The mouse highlights, opens sub-menus and chooses on release
    // (the release of the click that opened the menu chooses only after the mouse has moved); the arrows move
    // through the items and in and out of sub-menus, return chooses, escape or a click elsewhere dismisses.
    // Other input that arrives meanwhile is dropped; the windows are redrawn when uncovered.
    int32_t popUpMenu(Menu& menu, Point where, int16_t popUpItem) override;

    // One pass of a person's event loop: waits at most `milliseconds` for something to arrive, then hands all
    // that arrived to the windows: presses (Window::click), releases, motion, wheel, keys (characters in Mac OS
    // Roman), drops, uncovering, close requests (Window::requestClose). False once the person asked to quit:
    // the program was told to end, or a close request that no handler took.
    bool runOnce(uint32_t milliseconds);
    bool quitRequested() const { return m_quit; }

    // Copies `area` of the port to the same place of an SDL window's surface.
    static void copyPort(Port& port, const Rect& area, void* sdlWindow);

private:
    struct Screen;

    Screen* screenOf(int32_t windowId) const;
    Window* windowOfScreen(uint32_t screenId) const;
    void copyToScreen(Window& window, const Rect& area);
    // A screen window's mouse position as a point on the virtual screen.
    Point globalPoint(Window& window, int32_t x, int32_t y) const;
    void takeMouseEvent(const void* sdlEvent);
    void handleEvent(const void* sdlEvent);
    void deliverDrop();

    bool m_ok = false;
    bool m_quit = false;
    std::string m_error;
    std::map<int32_t, std::unique_ptr<Screen>> m_screens;  // by window id
    int32_t m_button = 0;                                  // the button held, as input.h numbers them
    Point m_where;                                         // the mouse on the virtual screen
    // A drop being collected between its begin and its end.
    std::unique_ptr<Drag> m_drop;
    uint32_t m_dropScreen = 0;
    void* m_cursors[5] = {};
};

}  // namespace plat

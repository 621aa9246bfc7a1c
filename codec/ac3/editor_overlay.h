// EditorOverlay: carries an effect plug-in's editor inside a host window. The editor draws into a window of
// its own, so a borderless overlay window is kept exactly over an empty user pane inserted into the host
// window's content: it follows the pane when the pane or the host window moves (through a move-together window
// group), keeps the pane sized to itself, and hands its drawing, clicks and idle passes to the plug-in's editor
// (opcodes 16, 17 and 19). Every call into the plug-in runs inside the effect host's catch-all and inside a
// PluginPortSwitch.
//
// Life: made by the editor view at its first attach (hidden while the host window is; shown with it) -> events
// -> destroyed with the view. Main (event) thread.
#pragma once

#include "codec/ac3/plugin_port_state.h"
#include "hyx/AEffect.h"

#include <cstdint>

class HyxEffect;

namespace plat {
struct Event;
struct EventHandler;
class View;
class Window;
class WindowGroup;
}  // namespace plat

class EditorOverlay {
public:
    // Attributes of the window group that binds the overlay to the host window: select as layer, move
    // together, layer together, shared activation, hide on collapse.
    static constexpr uint32_t kGroupAttributes = 31;

    // Makes nothing without a host window or when the editor answers no rectangle (the plug-in has no editor
    // to show). `effect` may be null: then nothing is made either.
    EditorOverlay(plat::Window* hostWindow, HyxEffect* effect);
    EditorOverlay(const EditorOverlay&) = delete;
    EditorOverlay& operator=(const EditorOverlay&) = delete;
    ~EditorOverlay();

    // The window the editor draws into; null when none was made.
    plat::Window* window() const { return overlayWindow_; }
    plat::View* pane() const { return pane_; }
    plat::WindowGroup* group() const { return group_; }

    // One editor call inside the catch-all and the port switch: the plug-in's answer (0 when it threw).
    // Needs the overlay window; 0 without one.
    intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr);

    // Puts the overlay over the pane's place on the screen, when the editor has a rectangle.
    void reposition();
    void draw(const plat::Rect& area);  // area in the overlay port's coordinates
    bool mouse(plat::Point where);      // true when the editor took the click
    void idle();

private:
    static int32_t handleEvent(plat::Event& event, void* overlay);
    // The editor's rectangle (opcode 13); false when it answers none.
    bool editorRect(ERect& rect);

    HyxEffect* effect_;
    plat::Window* hostWindow_ = nullptr;  // retained while the overlay exists
    plat::View* pane_ = nullptr;
    plat::Window* overlayWindow_ = nullptr;
    plat::WindowGroup* group_ = nullptr;
    PluginPortState portState_;
    plat::EventHandler* overlayHandler_ = nullptr;
    plat::EventHandler* paneHandler_ = nullptr;
    plat::EventHandler* hostHandler_ = nullptr;  // while waiting for the host window to be shown
};

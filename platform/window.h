// Windows: a drawing port (port.h) with a position on a virtual screen, a content view (view.h), a shown or
// hidden state, an active state and membership in a window group (window_group.h).
//
// What windows show lives in their ports, and a window backend (window_backend.h) is told of every change so
// that it can put windows on a screen or record them. Input is handed to them: a backend's event loop, a
// host's or a test clicks, types, idles and draws windows through the calls below, which send the window's
// events (events.h) to the handlers installed on it. A window that becomes invalid queues a draw-content
// event (event_queue.h) until it is drawn.
//
// A window is reference counted (create answers one reference). Everything runs on the main thread.
#pragma once

#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/port.h"

#include <cstdint>

namespace plat {

class View;
class WindowGroup;

class Window : public EventTarget {
public:
    enum Class : int32_t {
        kDocumentWindowClass = 6,
        kOverlayWindowClass = 14,  // borderless, drawn over another window
    };
    enum Attribute : uint32_t {
        kDoesNotCycleAttribute = 1u << 15,
        kCompositingAttribute = 1u << 19,
        kNoShadowAttribute = 1u << 21,
        kStandardHandlerAttribute = 1u << 25,
    };
    enum ActivationScope : int32_t {
        kActivationScopeNone = 0,  // never becomes the active window of its group
        kActivationScopeIndependent = 1,
        kActivationScopeAll = 2,
    };
    static constexpr int32_t kMaxSide = 8192;  // pixels across and down

    // A hidden, inactive window whose content lies at `bounds` on the virtual screen, in no group; null for a
    // negative size or one above kMaxSide.
    static Window* create(int32_t windowClass, uint32_t attributes, const Rect& bounds);

    void retain();
    void release();  // the last release ends the window, its handlers and its content view

    // The window alive with that id, or whose port that is; null when none.
    static Window* withId(int32_t id);
    static Window* ofPort(const Port* port);

    int32_t id() const { return m_id; }  // 1, 2, ... in the order of creation
    int32_t windowClass() const { return m_class; }
    uint32_t attributes() const { return m_attributes; }

    // Showing makes the whole content invalid and sends kWindowEventShown.
    void show();
    void hide();
    bool isVisible() const { return m_visible; }

    // The content's bounds on the virtual screen.
    Rect bounds() const { return m_bounds; }
    // Moves or resizes the window: the port and the content view take the new size, kWindowEventBoundsChanged
    // tells what changed, and a move carries the other windows of a move-together group along. False (nothing
    // changes) for a size the window cannot take.
    bool setBounds(const Rect& bounds);

    Port& port() { return m_port; }
    Rect portBounds() const { return m_port.bounds(); }
    // Marks an area of the port (port coordinates) to be drawn at the next draw, and queues the draw.
    void invalidate(const Rect& area);

    // A change of the active state sends kWindowEventActivated or kWindowEventDeactivated.
    void activate(bool active);
    bool isActive() const { return m_active; }
    void setActivationScope(int32_t scope) { m_activationScope = scope; }
    int32_t activationScope() const { return m_activationScope; }

    WindowGroup* group() const { return m_group; }  // borrowed; null when in none
    View& contentView() { return *m_content; }

    // A click at `where` (content coordinates) in a shown window. An inactive window first asks
    // kWindowEventGetClickActivation (no answer: activate and ignore the click) and is activated when the
    // answer says so; a click that is to be handled is sent as kMouseEventDown, and when no handler takes
    // that, as kWindowEventHandleContentClick. True when a handler took it.
    bool click(Point where);
    // The rest of the mouse, to a shown window: kMouseEventUp, kMouseEventMoved, kMouseEventWheelMoved
    // (content coordinates). True when a handler took it.
    bool mouseUp(Point where);
    bool mouseMoved(Point where);
    bool wheel(Point where, float delta);
    // A key to a shown window (kKeyEventRawKeyDown, ...Repeat or ...Up); true when a handler took it. A host
    // hands keys that no handler takes to the editor shown in the window.
    bool key(uint32_t kind, uint32_t character, uint8_t virtualKey, uint32_t modifiers);
    // The person asks to close the window: kWindowEventClose; true when a handler took it.
    bool requestClose();
    // kWindowEventIdle to a shown window; true when a handler took it.
    bool idle();
    // kWindowEventDrawContent for a shown window with an invalid area; the area is valid again once the handlers
    // have run and the backend is told what was drawn. False when there was nothing to draw.
    bool draw();

private:
    friend class WindowGroup;  // keeps m_group

    Window(int32_t id, int32_t windowClass, uint32_t attributes, const Rect& bounds);
    ~Window();
    // Takes the new bounds and sends the window's event; `carryGroup` moves the group's other windows too.
    bool placeAt(const Rect& bounds, bool carryGroup);

    int32_t m_references = 1;
    const int32_t m_id;
    const int32_t m_class;
    const uint32_t m_attributes;
    Rect m_bounds;
    Port m_port;
    View* m_content;
    WindowGroup* m_group = nullptr;  // one reference while a member
    bool m_visible = false;
    bool m_active = false;
    int32_t m_activationScope = kActivationScopeAll;
};

// One pass of a host's event loop over every window of the process, in the order of creation: the idle, and
// the drawing of invalid areas. Windows made or ended by a handler during the pass are handled correctly.
void idleWindows();
void drawWindows();

// Shows what was drawn into a window's port since it was last shown: the backend is told of the port's dirty
// area, which is then clear. Nothing for a port that is no window's or has nothing new.
void flushPortBuffer(Port* port);

}  // namespace plat

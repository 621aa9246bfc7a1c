/*
 * Keeps the list of living windows and turns input, moves and drawing into events for their
 * handlers, telling the backend what changes on screen. Drawing runs in a cycle: invalidating
 * marks the port and queues a draw event, and drawing validates the port, removes the queued
 * events, runs the handlers and passes the drawn area to the backend. Handlers may end a window,
 * so the passes over all windows and the click path look it up again by id.
 */
#include "platform/window.h"

#include "platform/drag.h"
#include "platform/event_queue.h"
#include "platform/view.h"
#include "platform/window_backend.h"
#include "platform/window_group.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// Only counts up, so an id kept after its window has ended does not match a later window.
int32_t lastId = 0;
std::vector<Window*> windows;  // every window alive, in the order of creation

// Sides of 0 and of exactly kMaxSide pass. Both creation and moves go through this test before
// anything is changed.
bool takesSize(const Rect& r) {
    return r.width() >= 0 && r.height() >= 0 && r.width() <= Window::kMaxSide && r.height() <= Window::kMaxSide;
}

// Runs `pass` on each window alive at the start, skipping those ended meanwhile; each is held for its pass.
template <class Pass>
void forEachWindow(Pass&& pass) {
    // Ids are collected first because a handler may create or end windows, which changes `windows`
    // and would upset a direct loop. A window made during the pass is not in `ids` and waits for
    // the next one.
    std::vector<int32_t> ids;
    for (Window* w : windows) ids.push_back(w->id());
    for (int32_t id : ids) {
        auto it = std::find_if(windows.begin(), windows.end(), [id](Window* w) { return w->id() == id; });
        if (it == windows.end()) continue;
        Window* window = *it;
        // Without this reference a handler that drops the last one would delete the window in the
        // middle of its own pass. The release afterwards may then be the one that ends it.
        window->retain();
        pass(*window);
        window->release();
    }
}

}  // namespace

Window* Window::create(int32_t windowClass, uint32_t attributes, const Rect& bounds) {
    if (!takesSize(bounds)) return nullptr;
    auto* window = new Window(++lastId, windowClass, attributes, bounds);
    // Listed before the backend is told, so the backend can already find the window by its id or
    // port.
    windows.push_back(window);
    windowBackend().windowCreated(*window);
    return window;
}

// The content view starts at 0, 0 whatever the window's position, since View::toGlobal adds that
// position itself.
Window::Window(int32_t id, int32_t windowClass, uint32_t attributes, const Rect& bounds)
    : m_id(id), m_class(windowClass), m_attributes(attributes), m_bounds(bounds),
      m_port(bounds.width(), bounds.height()),
      m_content(new View({0, 0, bounds.width(), bounds.height()}, View::kSupportsEmbedding, this)) {}

Window::~Window() {
    // Told first, while the window is still listed and its port and content view are whole.
    windowBackend().windowDestroyed(*this);
    removeAllQueuedWindowEvents(this);
    removeAllReceiveHandlers(this);
    std::erase(windows, this);
    WindowGroup::leave(this);
    m_content->m_window = nullptr;  // a caller may still hold the content view
    m_content->release();
}

Window* Window::withId(int32_t id) {
    auto it = std::find_if(windows.begin(), windows.end(), [id](Window* w) { return w->id() == id; });
    return it == windows.end() ? nullptr : *it;
}

// Compares addresses without reading through `port`, so a pointer that belongs to no living window
// simply yields null.
Window* Window::ofPort(const Port* port) {
    if (!port) return nullptr;
    auto it = std::find_if(windows.begin(), windows.end(), [port](Window* w) { return &w->m_port == port; });
    return it == windows.end() ? nullptr : *it;
}

void Window::retain() { ++m_references; }

void Window::release() {
    if (--m_references == 0) delete this;
}

void Window::invalidate(const Rect& area) {
    m_port.invalidate(area);
    // A hidden window queues the event too; draw() declines while it is hidden and leaves the area
    // invalid for later.
    if (!m_port.invalidArea().isEmpty()) postWindowEvent(this, kWindowEventDrawContent);
}

void Window::show() {
    if (m_visible) return;
    // Set before the backend and the handlers run, so they see a visible window. The early return
    // above keeps a repeated show from sending a second event.
    m_visible = true;
    invalidate(m_port.bounds());
    windowBackend().windowShown(*this);
    Event event({kEventClassWindow, kWindowEventShown});
    send(event);
}

// Handlers get no event for hiding, and the active state is left as it was.
void Window::hide() {
    if (!m_visible) return;
    m_visible = false;
    windowBackend().windowHidden(*this);
}

bool Window::setBounds(const Rect& bounds) { return placeAt(bounds, true); }

void Window::activate(bool active) {
    if (m_active == active) return;
    // Changed before sending, so a handler that calls activate with the same state returns at once
    // instead of looping.
    m_active = active;
    Event event({kEventClassWindow, active ? kWindowEventActivated : kWindowEventDeactivated});
    send(event);
}

bool Window::placeAt(const Rect& bounds, bool carryGroup) {
    if (!takesSize(bounds)) return false;
    // Unchanged bounds count as success but send no event and do not reach the backend.
    if (bounds == m_bounds) return true;
    Event event({kEventClassWindow, kWindowEventBoundsChanged});
    // Has to be read here, before m_bounds is overwritten below.
    event.previousBounds = m_bounds;
    event.currentBounds = bounds;
    const int32_t dh = bounds.left - m_bounds.left;
    const int32_t dv = bounds.top - m_bounds.top;
    if (dh != 0 || dv != 0) event.boundsChange |= kBoundsChangeOriginChanged;
    if (bounds.width() != m_bounds.width() || bounds.height() != m_bounds.height()) {
        event.boundsChange |= kBoundsChangeSizeChanged;
        // Only a new size touches the port; a plain move keeps its contents and queues no drawing
        // here.
        m_port.resize(bounds.width(), bounds.height());
        if (!m_port.invalidArea().isEmpty()) postWindowEvent(this, kWindowEventDrawContent);
    }
    m_bounds = bounds;
    // After a plain move this frame equals the old one, so setFrame returns without an event.
    // m_bounds is already new, so a handler that converts coordinates gets the new position.
    m_content->setFrame({0, 0, bounds.width(), bounds.height()});
    windowBackend().windowMoved(*this);
    send(event);

    // Depends on the origin alone: dragging the right edge leaves the group in place, while a
    // resize that shifts the left or top edge carries it along.
    if (carryGroup && (event.boundsChange & kBoundsChangeOriginChanged) && m_group &&
        (m_group->attributes() & WindowGroup::kMoveTogether)) {
        // A copy: a handler of a moved window may change the group.
        const std::vector<Window*> members = m_group->windows();
        for (Window* other : members)
            if (other != this) other->placeAt(other->m_bounds.offset(dh, dv), false);
    }
    return true;
}

bool Window::click(Point where) {
    if (!m_visible) return false;
    // An active window is not asked and keeps this value, so its click goes straight to the
    // handlers.
    int32_t activation = kActivateAndHandleClick;
    if (!m_active) {
        Event ask({kEventClassWindow, kWindowEventGetClickActivation});
        ask.mouse = where;
        send(ask);
        activation = ask.clickActivation;
        if (activation == kActivateAndIgnoreClick || activation == kActivateAndHandleClick) activate(true);
    }
    // An answer that activates but ignores ends here with false, although the window is now
    // active.
    if (activation != kActivateAndHandleClick && activation != kDoNotActivateAndHandleClick) return false;
    Event down({kEventClassMouse, kMouseEventDown});
    down.mouse = where;
    // Copied because a handler may delete this window during the send; the lookup after it must
    // not read a member.
    const int32_t id = m_id;
    if (send(down) != kEventNotHandled) return true;
    if (!withId(id)) return true;  // a handler ended the window
    Event event({kEventClassWindow, kWindowEventHandleContentClick});
    event.mouse = where;
    return send(event) != kEventNotHandled;
}

bool Window::mouseUp(Point where) {
    if (!m_visible) return false;
    Event event({kEventClassMouse, kMouseEventUp});
    event.mouse = where;
    return send(event) != kEventNotHandled;
}

bool Window::mouseMoved(Point where) {
    if (!m_visible) return false;
    Event event({kEventClassMouse, kMouseEventMoved});
    event.mouse = where;
    return send(event) != kEventNotHandled;
}

bool Window::wheel(Point where, float delta) {
    if (!m_visible) return false;
    Event event({kEventClassMouse, kMouseEventWheelMoved});
    event.mouse = where;
    event.wheelDelta = delta;
    return send(event) != kEventNotHandled;
}

bool Window::key(uint32_t kind, uint32_t character, uint8_t virtualKey, uint32_t modifiers) {
    if (!m_visible) return false;
    Event event({kEventClassKeyboard, kind});
    event.character = character;
    event.virtualKey = virtualKey;
    event.modifiers = modifiers;
    return send(event) != kEventNotHandled;
}

// Sent to hidden windows as well, unlike the input calls. Nothing is closed here; that is left to
// the handler.
bool Window::requestClose() {
    Event event({kEventClassWindow, kWindowEventClose});
    return send(event) != kEventNotHandled;
}

bool Window::idle() {
    if (!m_visible) return false;
    Event event({kEventClassWindow, kWindowEventIdle});
    return send(event) != kEventNotHandled;
}

bool Window::draw() {
    // Copied before validate() empties it; the copy is still needed to tell the backend what was
    // drawn.
    const Rect area = m_port.invalidArea();
    if (!m_visible || area.isEmpty()) return false;
    // Valid before the handlers run, so that what they invalidate again waits for the next draw.
    m_port.validate();
    // Must come before the send: an invalidation made by a handler queues a new event, which a
    // later removal would throw away.
    removeQueuedWindowEvents(this, kWindowEventDrawContent);
    removeQueuedWindowEvents(this, kWindowEventUpdate);
    Event event({kEventClassWindow, kWindowEventDrawContent});
    send(event);
    // What the handlers drew beyond the invalid area is shown too.
    windowBackend().windowDrawn(*this, area.united(m_port.dirtyArea()));
    // Already reported above, so flushPortBuffer will not show the same pixels again.
    m_port.clearDirty();
    return true;
}

void flushPortBuffer(Port* port) {
    Window* window = Window::ofPort(port);
    // The window lookup goes first, so `port` is read only once it is known to belong to a living
    // window.
    if (!window || port->dirtyArea().isEmpty()) return;
    const Rect area = port->dirtyArea();
    // The area is copied and cleared before the backend runs, so anything drawn during that call
    // counts as new.
    port->clearDirty();
    windowBackend().windowDrawn(*window, area);
}

void idleWindows() {
    forEachWindow([](Window& w) { w.idle(); });
}

void drawWindows() {
    forEachWindow([](Window& w) { w.draw(); });
}

}  // namespace plat

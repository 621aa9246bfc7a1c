// Events of windows and views, and the handlers that take them.
//
// A handler is installed on a target (a window or a view) for a list of event types, with one word of user
// data. Sending an event asks the handlers installed for its type, the newest first, until one answers
// something other than kEventNotHandled. Windows send their own events when they are shown, moved, resized,
// clicked, drawn or idled (window.h); views when their frame changes (view.h). Main thread only.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace plat {

constexpr uint32_t kEventClassWindow = 0x77696E64;   // 'wind'
constexpr uint32_t kEventClassControl = 0x636E746C;  // 'cntl', events of views

enum : uint32_t {
    kWindowEventDrawContent = 2,         // the window's invalid area is to be drawn
    kWindowEventGetClickActivation = 7,  // a click in an inactive window: the handler sets clickActivation
    kWindowEventShown = 24,
    kWindowEventBoundsChanged = 27,       // boundsChange tells what changed
    kWindowEventHandleContentClick = 85,  // mouse: the click, in the window's content coordinates
    kWindowEventIdle = 1000,              // the host's idle pass, about every 100 ms while the window is shown
    kControlEventBoundsChanged = 154,     // a view's frame changed
};

// Answers of handlers and of sending.
constexpr int32_t kEventHandled = 0;
constexpr int32_t kEventNotHandled = -9874;

// What a click in an inactive window does (the answer to kWindowEventGetClickActivation).
enum ClickActivation : int32_t {
    kActivateAndIgnoreClick = 0,  // the answer when no handler gives one
    kDoNotActivateAndIgnoreClick = 1,
    kDoNotActivateAndHandleClick = 2,
    kActivateAndHandleClick = 3,
};

// Bits of Event::boundsChange.
enum : uint32_t {
    kBoundsChangeSizeChanged = 4,
    kBoundsChangeOriginChanged = 8,
};

struct EventType {
    uint32_t eventClass;
    uint32_t kind;

    bool operator==(const EventType&) const = default;
};

struct Event {
    explicit Event(EventType t) : type(t) {}

    EventType type;
    Point mouse;                // click events
    uint32_t boundsChange = 0;  // bounds-changed events
    Rect previousBounds;        // bounds-changed events (a window's global bounds, a view's frame)
    Rect currentBounds;
    int32_t clickActivation = kActivateAndIgnoreClick;  // set by a handler of kWindowEventGetClickActivation
};

using EventHandlerProc = int32_t (*)(Event& event, void* userData);

// The handle of one installed handler.
struct EventHandler;

class EventTarget {
public:
    EventTarget();
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;

    // Installs `proc` for the given types; the handle removes it again.
    EventHandler* installHandler(std::initializer_list<EventType> types, EventHandlerProc proc, void* userData);
    // Removes a handler of this target; an unknown handle is ignored.
    void removeHandler(EventHandler* handler);
    // The answer of the first handler that takes the event, or kEventNotHandled. A handler may install or remove
    // handlers of this target while it runs (one removed that way is not asked any more), but must not destroy
    // the target.
    int32_t send(Event& event);

protected:
    ~EventTarget();  // removes every handler still installed

private:
    std::vector<std::unique_ptr<EventHandler>> m_handlers;  // oldest first
};

}  // namespace plat

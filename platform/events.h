// Events of windows and views, and the handlers that take them.
//
// A handler is installed on a target (a window or a view) for a list of event types, with one word of user
// data. Sending an event asks the handlers installed for its type, the newest first, until one answers
// something other than kEventNotHandled. Windows send their own events when they are shown, moved, resized,
// clicked, drawn or idled, and pass on the input a backend or a test gives them: mouse, keys, wheel (window.h);
// views send theirs when their frame changes (view.h). Main thread only.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace plat {

constexpr uint32_t kEventClassWindow = 0x77696E64;    // 'wind'
constexpr uint32_t kEventClassControl = 0x636E746C;   // 'cntl', events of views
constexpr uint32_t kEventClassMouse = 0x6D6F7573;     // 'mous'
constexpr uint32_t kEventClassKeyboard = 0x6B657962;  // 'keyb'

enum : uint32_t {
    kWindowEventUpdate = 1,       // the window asks to be drawn (queued, event_queue.h)
    kWindowEventDrawContent = 2,  // the window's invalid area is to be drawn
    kWindowEventActivated = 5,
    kWindowEventDeactivated = 6,
    kWindowEventGetClickActivation = 7,  // a click in an inactive window: the handler sets clickActivation
    kWindowEventShown = 24,
    kWindowEventBoundsChanged = 27,       // boundsChange tells what changed
    kWindowEventClose = 72,               // the person asks to close the window
    kWindowEventHandleContentClick = 85,  // mouse: the click, in the window's content coordinates
    kWindowEventIdle = 1000,              // the host's idle pass, about every 100 ms while the window is shown
    kControlEventBoundsChanged = 154,     // a view's frame changed
};

// Mouse events: mouse in the window's content coordinates.
enum : uint32_t {
    kMouseEventDown = 1,  // sent before the window's click handling; taking it takes the click
    kMouseEventUp = 2,
    kMouseEventMoved = 5,
    kMouseEventWheelMoved = 10,  // wheelDelta: positive away from the person
};

// Keyboard events: character, virtualKey and modifiers set. Virtual keys of the arrows (the editor's key
// record); every other key has virtual key 0 and is told by its character.
enum : uint32_t {
    kKeyEventRawKeyDown = 1,
    kKeyEventRawKeyRepeat = 2,
    kKeyEventRawKeyUp = 3,
};
enum : uint8_t {
    kVirtualKeyLeft = 11,
    kVirtualKeyUp = 12,
    kVirtualKeyRight = 13,
    kVirtualKeyDown = 14,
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
    Point mouse;                // click and mouse events
    uint32_t boundsChange = 0;  // bounds-changed events
    Rect previousBounds;        // bounds-changed events (a window's global bounds, a view's frame)
    Rect currentBounds;
    int32_t clickActivation = kActivateAndIgnoreClick;  // set by a handler of kWindowEventGetClickActivation
    uint32_t character = 0;  // keyboard events: the character, Mac OS Roman (0 for keys without one)
    uint8_t virtualKey = 0;  // keyboard events: the key's code in the editor's key record
    uint32_t modifiers = 0;  // keyboard events: kModifier... bits (input.h) held at the time
    float wheelDelta = 0;    // kMouseEventWheelMoved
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
    // The answer of the first handler that takes the event, or kEventNotHandled. While a handler runs it may
    // install or remove handlers of this target, itself included (one removed that way is not asked any more),
    // and it may even end the target: the sending then stops after that handler.
    int32_t send(Event& event);
    // From inside a handler of this target: asks the handlers after it in the running send, as send would, and
    // answers as send does. Those it asked are not asked again when the running handler passes the event on.
    // kEventNotHandled outside a send.
    int32_t callNextHandler(Event& event);

protected:
    ~EventTarget();  // removes every handler still installed

private:
    struct Chain;
    std::shared_ptr<Chain> m_chain;  // shared with the sends running, so that they outlive the target
};

}  // namespace plat

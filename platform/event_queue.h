// The event queue: window events waiting to be handled (a window that asks to be drawn), which a host's event
// loop takes in order and a control's drag loop may take one at a time, and the short slices of event loop
// that let the system run while a drag loop holds the main thread.
//
// Sequence of a drag loop: runCurrentEventLoop(slice) ... acquireFirstMatchingEvent -> sendEventToDispatcherTarget
// -> releaseEvent. Main thread only.
#pragma once

#include "platform/events.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace plat {

class Window;

// One queued event; owned by the queue until acquired, then by the caller until released.
struct QueuedEvent {
    EventType type;
    int32_t windowId;  // the window it is for; the window may have ended meanwhile
};

// Queues an event of class 'wind' (kWindowEventUpdate or kWindowEventDrawContent) for the window, unless the
// same one is already waiting. Windows post kWindowEventDrawContent themselves when they become invalid.
void postWindowEvent(Window* window, uint32_t kind);
// Takes the first queued event whose type is one of `types` out of the queue, without waiting; null when none.
QueuedEvent* acquireFirstMatchingEvent(std::initializer_list<EventType> types);
// Handles a taken event as the application's event dispatcher does: an update or draw-content event draws its
// window (Window::draw); any other event goes to the window's handlers. The answer of the handling
// (kEventNotHandled when the window has ended or had nothing to draw).
int32_t sendEventToDispatcherTarget(QueuedEvent* event);
void releaseEvent(QueuedEvent* event);
// Events waiting, and the events of one window dropped (a window drops its own when it draws or ends).
size_t queuedEventCount();
void removeQueuedWindowEvents(const Window* window, uint32_t kind);
void removeAllQueuedWindowEvents(const Window* window);

// Lets the system run for a short slice: the backend takes the input that arrived (mouse, modifier keys) and
// the time passes (a fake clock moves on by the slice; headless with the real clock nothing waits). Queued
// window events stay queued.
void runCurrentEventLoop(uint32_t milliseconds);

}  // namespace plat

/*
 * Keeps waiting window events in arrival order, naming each window by id rather than by pointer.
 * An acquired event leaves the queue and belongs to the caller, who dispatches it and must then
 * release it, since dispatching does not free it.
 */
#include "platform/event_queue.h"

#include "platform/window.h"
#include "platform/window_backend.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace plat {
namespace {

std::deque<std::unique_ptr<QueuedEvent>> queue;

}  // namespace

void postWindowEvent(Window* window, uint32_t kind) {
    if (!window) return;
    const EventType type{kEventClassWindow, kind};
    const int32_t id = window->id();
    // A repeated request keeps the place of the one already waiting.
    for (const auto& e : queue)
        if (e->type == type && e->windowId == id) return;
    queue.push_back(std::make_unique<QueuedEvent>(QueuedEvent{type, id}));
}

QueuedEvent* acquireFirstMatchingEvent(std::initializer_list<EventType> types) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (std::find(types.begin(), types.end(), (*it)->type) == types.end()) continue;
        // Ownership is taken out before the erase, which would otherwise delete the event.
        QueuedEvent* event = it->release();
        queue.erase(it);
        return event;
    }
    return nullptr;
}

int32_t sendEventToDispatcherTarget(QueuedEvent* event) {
    if (!event) return kEventNotHandled;
    // The id is resolved only now, so an event that outlived its window ends here as not handled.
    Window* window = Window::withId(event->windowId);
    if (!window) return kEventNotHandled;
    if (event->type.eventClass == kEventClassWindow &&
        (event->type.kind == kWindowEventUpdate || event->type.kind == kWindowEventDrawContent))
        return window->draw() ? kEventHandled : kEventNotHandled;
    Event e(event->type);
    return window->send(e);
}

void releaseEvent(QueuedEvent* event) { delete event; }

size_t queuedEventCount() { return queue.size(); }

void removeQueuedWindowEvents(const Window* window, uint32_t kind) {
    if (!window) return;
    const int32_t id = window->id();
    // Reaches only events still in the queue; one already acquired stays with its holder.
    std::erase_if(queue, [id, kind](const std::unique_ptr<QueuedEvent>& e) {
        return e->windowId == id && e->type == EventType{kEventClassWindow, kind};
    });
}

void removeAllQueuedWindowEvents(const Window* window) {
    if (!window) return;
    const int32_t id = window->id();
    std::erase_if(queue, [id](const std::unique_ptr<QueuedEvent>& e) { return e->windowId == id; });
}

void runCurrentEventLoop(uint32_t milliseconds) { windowBackend().runSlice(milliseconds); }

}  // namespace plat

#include "platform/events.h"

#include <algorithm>

namespace plat {

struct EventHandler {
    std::vector<EventType> types;
    EventHandlerProc proc;
    void* userData;
    uint64_t serial;  // never reused, unlike an address

    bool takes(const EventType& type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
};

namespace {

uint64_t lastSerial = 0;

}  // namespace

EventTarget::EventTarget() = default;
EventTarget::~EventTarget() = default;

EventHandler* EventTarget::installHandler(std::initializer_list<EventType> types, EventHandlerProc proc,
                                          void* userData) {
    m_handlers.push_back(std::make_unique<EventHandler>(EventHandler{types, proc, userData, ++lastSerial}));
    return m_handlers.back().get();
}

void EventTarget::removeHandler(EventHandler* handler) {
    std::erase_if(m_handlers, [handler](const std::unique_ptr<EventHandler>& h) { return h.get() == handler; });
}

int32_t EventTarget::send(Event& event) {
    // The handlers are gathered first and each is checked again before it runs: one may remove another.
    std::vector<uint64_t> asked;
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
        if ((*it)->takes(event.type)) asked.push_back((*it)->serial);
    for (uint64_t serial : asked) {
        auto it = std::find_if(m_handlers.begin(), m_handlers.end(),
                               [serial](const std::unique_ptr<EventHandler>& h) { return h->serial == serial; });
        if (it == m_handlers.end()) continue;
        const int32_t answer = (*it)->proc(event, (*it)->userData);
        if (answer != kEventNotHandled) return answer;
    }
    return kEventNotHandled;
}

}  // namespace plat

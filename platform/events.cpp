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

struct EventTarget::Chain {
    // One send in progress: the handlers it asks, by serial, newest first, and the next one to ask.
    struct Sending {
        std::vector<uint64_t> asked;
        size_t next = 0;
    };

    std::vector<std::unique_ptr<EventHandler>> handlers;  // oldest first
    std::vector<Sending*> sending;                        // innermost last
    bool alive = true;

    // Asks the handlers of `s` from its next one on; each is checked again before it runs, since one may
    // remove another.
    int32_t run(Sending& s, Event& event) {
        while (s.next < s.asked.size()) {
            const uint64_t serial = s.asked[s.next++];
            auto it = std::find_if(handlers.begin(), handlers.end(),
                                   [serial](const std::unique_ptr<EventHandler>& h) { return h->serial == serial; });
            if (it == handlers.end()) continue;
            // Copied out: the handler may remove itself while it runs.
            const EventHandlerProc proc = (*it)->proc;
            void* const userData = (*it)->userData;
            const int32_t answer = proc(event, userData);
            if (answer != kEventNotHandled || !alive) return answer;
        }
        return kEventNotHandled;
    }
};

namespace {

uint64_t lastSerial = 0;

}  // namespace

EventTarget::EventTarget() : m_chain(std::make_shared<Chain>()) {}

EventTarget::~EventTarget() {
    m_chain->alive = false;
    m_chain->handlers.clear();
}

EventHandler* EventTarget::installHandler(std::initializer_list<EventType> types, EventHandlerProc proc,
                                          void* userData) {
    m_chain->handlers.push_back(std::make_unique<EventHandler>(EventHandler{types, proc, userData, ++lastSerial}));
    return m_chain->handlers.back().get();
}

void EventTarget::removeHandler(EventHandler* handler) {
    std::erase_if(m_chain->handlers, [handler](const std::unique_ptr<EventHandler>& h) { return h.get() == handler; });
}

int32_t EventTarget::send(Event& event) {
    const std::shared_ptr<Chain> chain = m_chain;  // the target may end while a handler runs
    Chain::Sending s;
    for (auto it = chain->handlers.rbegin(); it != chain->handlers.rend(); ++it)
        if ((*it)->takes(event.type)) s.asked.push_back((*it)->serial);
    chain->sending.push_back(&s);
    const int32_t answer = chain->run(s, event);
    chain->sending.pop_back();
    return answer;
}

int32_t EventTarget::callNextHandler(Event& event) {
    const std::shared_ptr<Chain> chain = m_chain;
    if (chain->sending.empty()) return kEventNotHandled;
    return chain->run(*chain->sending.back(), event);
}

}  // namespace plat

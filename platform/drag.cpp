/*
 * Holds a drag's items as lists of typed byte blocks and keeps, for each window id, the receive
 * handlers installed there. A drop sets the mouse first, then walks a snapshot of the window's
 * handlers from newest to oldest until one answers 0. Serial numbers tell the installations apart,
 * so the lists may change during the walk.
 */
#include "platform/drag.h"

#include "platform/input.h"
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace plat {
namespace {

// The same handler may be installed several times, even with the same refCon; only the serial
// identifies one installation.
struct Installed {
    DragReceiveHandler handler;
    void* refCon;
    uint64_t serial;
};

// By window id (never reused), oldest first.
std::map<int32_t, std::vector<Installed>> handlers;
uint64_t lastSerial = 0;

}  // namespace

Drag Drag::files(const std::vector<std::string>& paths, Point where) {
    Drag drag(where);
    for (const std::string& path : paths)
        drag.addFlavor(drag.addItem(), kFlavorFilePath, path.c_str(), path.size() + 1);
    return drag;
}

Drag Drag::text(const std::string& text, Point where) {
    Drag drag(where);
    drag.addFlavor(drag.addItem(), kFlavorText, text.data(), text.size());
    return drag;
}

size_t Drag::addItem() {
    m_items.emplace_back();
    return m_items.size() - 1;
}

void Drag::addFlavor(size_t item, uint32_t type, const void* data, size_t bytes) {
    if (item >= m_items.size()) return;
    const auto* p = static_cast<const uint8_t*>(data);
    m_items[item].push_back({type, std::vector<uint8_t>(p, p + bytes)});
}

// The first flavour of a type wins; a later one of the same type on that item is never found.
const Drag::Flavor* Drag::find(size_t item, uint32_t type) const {
    if (item >= m_items.size()) return nullptr;
    for (const Flavor& f : m_items[item])
        if (f.type == type) return &f;
    return nullptr;
}

size_t Drag::flavorSize(size_t item, uint32_t type) const {
    const Flavor* f = find(item, type);
    // An empty flavour gives 0 as well; hasFlavor tells it from an absent one.
    return f ? f->data.size() : 0;
}

size_t Drag::flavorData(size_t item, uint32_t type, void* buffer, size_t bytes) const {
    const Flavor* f = find(item, type);
    if (!f || !buffer) return 0;
    const size_t n = std::min(bytes, f->data.size());
    if (n > 0) std::memcpy(buffer, f->data.data(), n);
    return n;
}

bool installReceiveHandler(DragReceiveHandler handler, Window* window, void* refCon) {
    if (!handler || !window) return false;
    handlers[window->id()].push_back({handler, refCon, ++lastSerial});
    return true;
}

void removeReceiveHandler(DragReceiveHandler handler, Window* window) {
    if (!window) return;
    auto it = handlers.find(window->id());
    if (it == handlers.end()) return;
    std::vector<Installed>& list = it->second;
    for (auto i = list.rbegin(); i != list.rend(); ++i) {
        if (i->handler == handler) {
            // A reverse iterator's base lies one element further on, so the base of the next one
            // is the element `i` refers to. Erasing invalidates `i`, hence the break.
            list.erase(std::next(i).base());
            break;
        }
    }
    // Keeps the rule that a window in the map has at least one handler.
    if (list.empty()) handlers.erase(it);
}

size_t receiveHandlerCount(const Window* window) {
    if (!window) return 0;
    auto it = handlers.find(window->id());
    return it == handlers.end() ? 0 : it->second.size();
}

void removeAllReceiveHandlers(const Window* window) {
    if (window) handlers.erase(window->id());
}

int32_t dropOnWindow(Window* window, Drag& drag) {
    if (!window) return kDragNotAcceptedErr;
    setMouseState({drag.where(), kNoButton, 0});
    auto it = handlers.find(window->id());
    if (it == handlers.end()) return kDragNotAcceptedErr;
    const int32_t id = window->id();
    // A copy, checked again before each runs: a handler may remove another.
    const std::vector<Installed> asked(it->second.rbegin(), it->second.rend());
    int32_t answer = kDragNotAcceptedErr;
    // Holds the window through the loop, since a handler may give up a reference to it.
    window->retain();
    for (const Installed& h : asked) {
        // Looked up anew each time, as a handler may have erased the window's entry. One removed
        // and installed again has a new serial and is not asked in this drop.
        auto now = handlers.find(id);
        if (now == handlers.end()) break;
        const bool present = std::any_of(now->second.begin(), now->second.end(),
                                         [&h](const Installed& i) { return i.serial == h.serial; });
        if (!present) continue;
        if (h.handler(window, h.refCon, &drag) == 0) {
            answer = 0;
            break;
        }
    }
    window->release();
    return answer;
}

}  // namespace plat

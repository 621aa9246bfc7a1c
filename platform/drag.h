// Drag and drop, the receiving side: what a person drops on a window (files from a file manager, a piece of
// text) arrives as a Drag of items, each carrying its data in one or more flavours, and is offered to the
// receive handlers installed on that window.
//
// A file item carries kFlavorFilePath: the file's absolute path in UTF-8 followed by a zero byte. A text item
// carries kFlavorText: the text's bytes (Mac OS Roman), without a terminator.
//
// Sequence: installReceiveHandler (window) -> a backend or a test drops -> the handlers run -> remove.
// Main thread only.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Window;

constexpr uint32_t kFlavorFilePath = 0x70617468;  // 'path'
constexpr uint32_t kFlavorText = 0x54455854;      // 'TEXT'
constexpr uint32_t kFlavorXml = 0x584D4C20;       // 'XML '

constexpr int32_t kDragNotAcceptedErr = -1854;

class Drag {
public:
    // Where the drop happens, on the virtual screen.
    explicit Drag(Point where = {}) : m_where(where) {}

    // One item per file; one text item.
    static Drag files(const std::vector<std::string>& paths, Point where);
    static Drag text(const std::string& text, Point where);

    // Adds an empty item and answers its index; adds a flavour to an item.
    size_t addItem();
    void addFlavor(size_t item, uint32_t type, const void* data, size_t bytes);

    Point where() const { return m_where; }
    size_t itemCount() const { return m_items.size(); }
    bool hasFlavor(size_t item, uint32_t type) const { return find(item, type) != nullptr; }
    // Bytes of an item's flavour; 0 when absent.
    size_t flavorSize(size_t item, uint32_t type) const;
    // Copies at most `bytes` bytes of an item's flavour into `buffer` and answers how many it copied.
    size_t flavorData(size_t item, uint32_t type, void* buffer, size_t bytes) const;

private:
    struct Flavor {
        uint32_t type;
        std::vector<uint8_t> data;
    };
    const Flavor* find(size_t item, uint32_t type) const;

    Point m_where;
    std::vector<std::vector<Flavor>> m_items;
};

// A receive handler answers 0 when it accepts the drop, an error (kDragNotAcceptedErr) otherwise.
using DragReceiveHandler = int32_t (*)(Window* window, void* refCon, Drag* drag);

// Installs `handler` with `refCon` on the window (newest first); false for a null handler or window.
bool installReceiveHandler(DragReceiveHandler handler, Window* window, void* refCon);
// Removes the newest installation of `handler` on the window; nothing when there is none.
void removeReceiveHandler(DragReceiveHandler handler, Window* window);
// Removes every receive handler of the window (a window does so when it ends).
void removeAllReceiveHandlers(const Window* window);
// Receive handlers installed on the window.
size_t receiveHandlerCount(const Window* window);

// Drops `drag` on the window: the mouse goes to the drop point (released), then the window's receive handlers
// are asked, the newest first, until one accepts. 0 when one accepted, kDragNotAcceptedErr otherwise. A
// handler may install or remove handlers while it runs.
int32_t dropOnWindow(Window* window, Drag& drag);

}  // namespace plat

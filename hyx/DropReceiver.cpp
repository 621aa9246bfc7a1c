/*
 * Connects the platform's receive handlers to CFrame::onDrop. Installing passes the frame as the
 * handler's refCon, which is how the one shared routine finds the right frame again. On a drop it
 * copies the flavours into buffers of its own, builds a pointer list over them and turns the
 * frame's answer into the handler's status.
 */
#include "hyx/DropReceiver.h"

#include <cstring>
#include <memory>
#include <vector>

#include "hyx/CFrame.h"
#include "platform/drag.h"

namespace {

// The one routine every frame of this plug-in installs.
plat::DragReceiveHandler gDragReceiveHandler = nullptr;

// An item's flavour, whole, with a zero byte after it.
std::unique_ptr<char[]> terminatedFlavor(const plat::Drag& drag, size_t item, uint32_t type, size_t& bytes) {
    bytes = drag.flavorSize(item, type);
    // Two bytes more than the flavour, both zeroed below; `bytes` stays the flavour's own size, so
    // the text count leaves them out.
    auto data = std::make_unique<char[]>(bytes + 2);
    drag.flavorData(item, type, data.get(), bytes);
    data[bytes] = 0;
    data[bytes + 1] = 0;
    return data;
}

}  // namespace

void install_drop(CFrame* frame) {
    if (!frame) return;
    if (!gDragReceiveHandler) gDragReceiveHandler = &drag_receiver;
    plat::installReceiveHandler(gDragReceiveHandler, frame->getSystemWindow(), frame);
}

void remove_drop(CFrame* frame) {
    if (!frame || !gDragReceiveHandler) return;
    plat::removeReceiveHandler(gDragReceiveHandler, frame->getSystemWindow());
}

int32_t drag_receiver(plat::Window*, void* refCon, plat::Drag* drag) {
    auto* frame = static_cast<CFrame*>(refCon);
    if (!frame || !drag || drag->itemCount() == 0) return plat::kDragNotAcceptedErr;

    std::vector<std::unique_ptr<char[]>> files;
    std::unique_ptr<char[]> text;
    size_t textBytes = 0;
    // A text ends the loop: for file, text, file only the first file is collected, and it wins
    // over the text.
    for (size_t i = 0; i < drag->itemCount() && !text; ++i) {
        size_t bytes = 0;
        if (drag->hasFlavor(i, plat::kFlavorFilePath))
            files.push_back(terminatedFlavor(*drag, i, plat::kFlavorFilePath, bytes));
        else if (drag->hasFlavor(i, plat::kFlavorText))
            text = terminatedFlavor(*drag, i, plat::kFlavorText, textBytes);
        else if (drag->hasFlavor(i, plat::kFlavorXml))
            text = terminatedFlavor(*drag, i, plat::kFlavorXml, textBytes);
    }

    CPoint where;
    bool taken = false;
    if (!files.empty()) {
        std::vector<char*> items;
        for (auto& f : files) items.push_back(f.get());
        frame->getCurrentLocation(where);
        // `items` only borrows the buffers, which `files` keeps alive until onDrop has returned.
        taken = frame->onDrop(reinterpret_cast<void**>(items.data()), long(items.size()), kDropFiles, where);
    } else if (text) {
        char* items[1] = {text.get()};
        frame->getCurrentLocation(where);
        taken = frame->onDrop(reinterpret_cast<void**>(items), long(textBytes), kDropText, where);
    }
    return taken ? 0 : plat::kDragNotAcceptedErr;
}

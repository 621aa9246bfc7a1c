/*
 * Builds a plug-in record whose dispatcher first logs each call with the port state it arrived in,
 * then answers, paints or throws as the control block tells it. main_macho makes the records and
 * the dispatcher deletes them on the close opcode, both counting in instancesAlive. One control
 * block serves all instances in the image, so the log and the call numbers run on across them.
 */
#include "editor_effect.h"

#include <stdexcept>

namespace {

using namespace editor_effect;

Control gControl;

void fill(plat::Port& port, const ERect& r) {
    // Clipping to the port's bounds keeps the row pointer inside the pixel buffer.
    const plat::Rect area = plat::Rect{r.left, r.top, r.right, r.bottom}.intersected(port.bounds());
    for (int32_t v = area.top; v < area.bottom; ++v) {
        uint8_t* p =
            port.pixels() + (size_t(v) * size_t(port.width()) + size_t(area.left)) * plat::Port::kBytesPerPixel;
        for (int32_t h = area.left; h < area.right; ++h, p += plat::Port::kBytesPerPixel) {
            p[0] = uint8_t(kPaint.red >> 8);
            p[1] = uint8_t(kPaint.green >> 8);
            p[2] = uint8_t(kPaint.blue >> 8);
            p[3] = 0xFF;
        }
    }
}

intptr_t dispatcher(AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
    plat::Port* port = plat::currentPort();
    if (gControl.callCount < kMaxCalls) {
        Call& c = gControl.calls[gControl.callCount];
        c = {opcode,
             index,
             value,
             ptr,
             {},
             port,
             port ? port->state() : plat::DrawingState{},
             plat::currentResourceFile()};
        if (opcode == kHyxEditorDraw && ptr) c.rect = *static_cast<ERect*>(ptr);
    }
    // Numbers start at 1 and go on past kMaxCalls, where only the recording stops. The call stored
    // at index 4 thus leaves 5 as the text font.
    const int32_t number = ++gControl.callCount;
    if (port) {
        port->state() = gControl.left;
        port->state().textFont = int16_t(number);
    }
    // Closing cannot be made to throw, so the record is freed and instancesAlive goes down.
    if (opcode == gControl.throwOnOpcode && opcode != kHyxClose) throw std::runtime_error("thrown by the test editor");
    switch (opcode) {
        case kHyxClose:
            --gControl.instancesAlive;
            delete record;
            return 1;
        case kHyxEditorGetRect:
            *static_cast<ERect**>(ptr) = gControl.hasRect ? &gControl.rect : nullptr;
            return gControl.hasRect ? 1 : 0;
        case kHyxEditorDraw:
            if (port && ptr) fill(*port, *static_cast<ERect*>(ptr));
            return 0;
        case kHyxEditorMouse: return gControl.mouseAnswer;
        default: return 0;
    }
}

float getParameter(AEffect*, int32_t) { return 0; }
void setParameter(AEffect*, int32_t, float) {}
void nothing(AEffect*, float**, float**, int32_t) {}

}  // namespace

Control* editorEffectControl() { return &gControl; }

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
    if (host(nullptr, kHyxHostVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    auto* r = new AEffect{};
    r->magic = kHyxMagic;
    r->dispatcher = &dispatcher;
    r->process = &nothing;
    r->processReplacing = &nothing;
    r->setParameter = &setParameter;
    r->getParameter = &getParameter;
    r->flags = kHyxFlagHasEditor;
    ++gControl.instancesAlive;
    return r;
}

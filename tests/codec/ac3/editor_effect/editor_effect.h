// The test plug-in of the editor-embedding tests: a bare entry record with an editor that records every
// dispatcher call together with what was current during it (port, the port's drawing settings, resource
// map), answers the editor rectangle as the test tells it, paints what it is asked to draw, leaves drawing
// settings of its own in the port and can throw.
//
// The test reaches the loaded plug-in's control block through the exported function editorEffectControl.
#pragma once

#include "hyx/AEffect.h"
#include "platform/port.h"
#include "platform/resources.h"

#include <cstdint>

namespace editor_effect {

struct Call {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    void* ptr;                   // as passed (opcode 14: the window)
    ERect rect;                  // opcode 16: the rectangle passed
    plat::Port* port;            // current during the call
    plat::DrawingState drawing;  // the current port's settings when the call came
    plat::ResourceFile resFile;  // current during the call
};

constexpr int32_t kMaxCalls = 256;
constexpr plat::RGBColor kPaint{0xFFFF, 0, 0};  // what opcode 16 fills its rectangle with
constexpr uint32_t kPaintPixel = 0xFF0000FF;    // the same as a port pixel

struct Control {
    // What the plug-in does.
    bool hasRect = true;
    ERect rect{0, 0, 120, 200};  // opcode 13: top, left, bottom, right
    int32_t throwOnOpcode = -1;  // thrown after the call was recorded and the settings left in the port
    intptr_t mouseAnswer = 1;    // opcode 17
    // Each call leaves these settings in the current port, with its own call number as the text font.
    plat::DrawingState left{{1, 2, 3}, {4, 5, 6}, {{7, 8}, {2, 2}, plat::kModeSourceCopy, {0xAA}}, 0, 0, 1, 9};

    // What it saw.
    Call calls[kMaxCalls] = {};
    int32_t callCount = 0;
    int32_t instancesAlive = 0;
};

}  // namespace editor_effect

HYX_EXPORT editor_effect::Control* editorEffectControl();

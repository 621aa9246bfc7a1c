// The raster: lines, rectangles and copies between ports, drawn with the port's settings (pen, colours, clip).
//
// Pixel rules: integer coordinates name pixels; rectangles are half-open (right and bottom lie just outside);
// the pen is one pixel; a pattern is aligned to the port's pixels, so pixel (h, v) takes a set bit where
// pattern[v & 7] & (0x80 >> (h & 7)). Every write lands inside the port's clip rectangle and inside the surface,
// whatever coordinates a caller passes; what a call changed is added to the port's dirty area.
//
// Sequence: set the port's colours, pen and clip (port.state()) -> lineTo / fillRect / copy... Main thread only,
// like the ports themselves.
#pragma once

#include "platform/port.h"

#include <cstdint>

namespace plat {

// The 8-bit value of a 16-bit colour component (a component made as byte * 257 gives that byte back).
inline uint8_t component8(uint16_t c) { return static_cast<uint8_t>(c >> 8); }

// Draws from the pen's location to `to` with the pen's pattern and mode, both ends included, and leaves the
// pen at `to`.
void lineTo(Port& port, Point to);

// Fills `area` with `pattern` in pattern copy mode: set bits in the foreground, clear bits in the background
// colour.
void fillRect(Port& port, const Rect& area, const uint8_t (&pattern)[8]);

// Copies from `src` to `dst`: the pixels of the rectangle at `from` with the size of `to` go to `to` (the
// source clipped to its surface, the destination to its clip and surface; the same port may be both).
void copyPixels(const Port& src, Point from, Port& dst, const Rect& to);
// As copyPixels, leaving out source pixels whose colour is exactly `key`.
void copyPixelsTransparent(const Port& src, Point from, Port& dst, const Rect& to, RGBColor key);
// As copyPixels, each component blended as (src * alpha + dst * (255 - alpha) + 127) / 255.
void copyPixelsBlend(const Port& src, Point from, Port& dst, const Rect& to, uint8_t alpha);
// As copyPixels through `mask` (read at `from` like the source): each component of a mask pixel weighs the
// source against the destination, black taking the source and white keeping the destination.
void copyPixelsMasked(const Port& src, const Port& mask, Point from, Port& dst, const Rect& to);

}  // namespace plat

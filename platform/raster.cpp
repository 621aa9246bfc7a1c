/*
 * Draws lines, filled rectangles and copies straight into a port's pixels. Each operation first
 * works out, in 64 bits, the part that lies inside both the clip and the surface, writes only
 * there and then adds the touched area to the port's dirty rectangle. The pixel helpers check
 * nothing and rely on that clipping. The copies share one loop and differ in the function that
 * combines a source and a destination pixel. Whatever is written comes out opaque.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {
namespace {

// Rectangles in 64 bits, so that far-off coordinates and offsets never overflow before they are clipped.
struct Box {
    int64_t left, top, right, bottom;

    bool empty() const { return right <= left || bottom <= top; }
    Box operator&(const Box& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    Box shifted(int64_t dh, int64_t dv) const { return {left + dh, top + dv, right + dh, bottom + dv}; }
    Rect rect() const {
        if (empty()) return {};
        return {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    }
};

Box box(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Where a port may be written: its clip rectangle inside its surface.
Box writable(const Port& port) { return box(port.state().clip) & box(port.bounds()); }

uint8_t* at(Port& port, int64_t h, int64_t v) {
    return port.pixels() + (size_t(v) * size_t(port.width()) + size_t(h)) * Port::kBytesPerPixel;
}

const uint8_t* at(const Port& port, int64_t h, int64_t v) {
    return port.pixels() + (size_t(v) * size_t(port.width()) + size_t(h)) * Port::kBytesPerPixel;
}

struct Rgb {
    uint8_t r, g, b;
};

Rgb rgb(const RGBColor& c) { return {component8(c.red), component8(c.green), component8(c.blue)}; }

void put(uint8_t* p, Rgb c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 0xFF;
}

// The pattern is anchored to the port's origin, not to the shape, so neighbouring fills join
// without a seam. At (10, 3) the row is 3 and the bit is 0x80 >> 2 = 0x20.
bool patternBit(const uint8_t (&pattern)[8], int64_t h, int64_t v) { return (pattern[v & 7] & (0x80 >> (h & 7))) != 0; }

// Paints one pixel of a pattern operation; `copy` paints clear bits in the background colour.
void paint(Port& port, int64_t h, int64_t v, const uint8_t (&pattern)[8], bool copy) {
    const DrawingState& s = port.state();
    if (patternBit(pattern, h, v))
        put(at(port, h, v), rgb(s.foreColor));
    else if (copy)
        put(at(port, h, v), rgb(s.backColor));
}

bool penCopies(int16_t mode) { return mode != kModeSourceOr && mode != kModePatternOr; }

// Rounds t * num / den to the nearest integer, halves upwards (all values non-negative, den > 0).
int64_t scaled(int64_t t, int64_t num, int64_t den) {
    // Doubling both sides adds the half without fractions: t 1, num 2, den 4 gives (4 + 4) / 8 =
    // 1, up from 0.5. The product of two very long line lengths can exceed 64 bits, hence the 128.
    return int64_t((2 * __int128(t) * num + den) / (2 * __int128(den)));
}

// Copies pixel by pixel: `op(src, dst, mask)` writes the new destination pixel (mask null without a mask).
template <class Op>
void blit(const Port& src, const Port* mask, Point from, Port& dst, const Rect& to, Op op) {
    const int64_t dh = int64_t(to.left) - from.h;  // source to destination
    const int64_t dv = int64_t(to.top) - from.v;
    // All limits are brought into destination coordinates: with `from.h` 10 and `to.left` 50, dh
    // is 40 and source column 0 lies at 40. Parts of `to` that have no source or mask pixel are
    // left untouched.
    Box area = box(to) & writable(dst) & box(src.bounds()).shifted(dh, dv);
    if (mask != nullptr) area = area & box(mask->bounds()).shifted(dh, dv);
    if (area.empty()) return;

    const int64_t w = area.right - area.left;
    // A copy within one port reads what it is about to overwrite: take the source first.
    std::vector<uint8_t> staged;
    if (&src == &dst) {
        staged.resize(size_t(w * (area.bottom - area.top)) * Port::kBytesPerPixel);
        for (int64_t v = area.top; v < area.bottom; ++v)
            std::memcpy(staged.data() + size_t((v - area.top) * w) * Port::kBytesPerPixel,
                        at(src, area.left - dh, v - dv), size_t(w) * Port::kBytesPerPixel);
    }
    for (int64_t v = area.top; v < area.bottom; ++v) {
        const uint8_t* s = staged.empty() ? at(src, area.left - dh, v - dv)
                                          : staged.data() + size_t((v - area.top) * w) * Port::kBytesPerPixel;
        // The mask is read at the source's coordinates, so it must line up with the source rather
        // than with the destination.
        const uint8_t* m = mask != nullptr ? at(*mask, area.left - dh, v - dv) : nullptr;
        uint8_t* d = at(dst, area.left, v);
        for (int64_t h = 0; h < w; ++h) {
            op(s, d, m);
            s += Port::kBytesPerPixel;
            d += Port::kBytesPerPixel;
            if (m != nullptr) m += Port::kBytesPerPixel;
        }
    }
    dst.addDirty(area.rect());
}

// Adding 127 rounds to the nearest. The weights 255 and 0 give `a` and `b` exactly; mix(200, 100,
// 128) is (25600 + 12700 + 127) / 255 = 150.
uint8_t mix(uint8_t a, uint8_t b, unsigned weightA) { return uint8_t((a * weightA + b * (255 - weightA) + 127) / 255); }

}  // namespace

void lineTo(Port& port, Point to) {
    DrawingState& s = port.state();
    const Point from = s.pen.location;
    // The pen moves even when nothing is visible, so that the next line still starts where this
    // one ended.
    s.pen.location = to;
    const Box clip = writable(port);
    if (clip.empty()) return;

    const int64_t dx = int64_t(to.h) - from.h, dy = int64_t(to.v) - from.v;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool alongH = adx >= ady;
    const int64_t major = alongH ? adx : ady, minor = alongH ? ady : adx;
    // Only the steps whose major coordinate lies inside the clip can show: walk those alone.
    const int64_t start = alongH ? from.h : from.v, step = alongH ? sx : sy;
    const int64_t lo = alongH ? clip.left : clip.top, hi = (alongH ? clip.right : clip.bottom) - 1;
    // Turns the clip's range into step counts. Starting at 10 and going left with columns 0 to 7
    // open, t runs from 10 - 7 = 3 to 10 - 0 = 10.
    int64_t tFirst = step > 0 ? lo - start : start - hi, tLast = step > 0 ? hi - start : start - lo;
    tFirst = std::max<int64_t>(tFirst, 0);
    tLast = std::min(tLast, major);

    const bool copy = penCopies(s.pen.mode);
    // Starts inside out, so that the first painted pixel sets all four edges; with none painted it
    // stays empty.
    Box drawn{clip.right, clip.bottom, clip.left, clip.top};
    for (int64_t t = tFirst; t <= tLast; ++t) {
        // A line from (0, 0) to (4, 2) passes (1, 1), (2, 1) and (3, 2), with both ends painted. A
        // major length of 0 is a single point, and scaling it would divide by zero.
        const int64_t m = major == 0 ? 0 : scaled(t, minor, major);
        const int64_t h = alongH ? from.h + t * sx : from.h + m * sx;
        const int64_t v = alongH ? from.v + m * sy : from.v + t * sy;
        // The range of t bounds the major coordinate alone; the minor one can still leave the clip
        // and is tested here.
        if (h < clip.left || h >= clip.right || v < clip.top || v >= clip.bottom) continue;
        paint(port, h, v, s.pen.pattern, copy);
        drawn = {std::min(drawn.left, h), std::min(drawn.top, v), std::max(drawn.right, h + 1),
                 std::max(drawn.bottom, v + 1)};
    }
    port.addDirty(drawn.rect());
}

void fillRect(Port& port, const Rect& area, const uint8_t (&pattern)[8]) {
    const Box b = box(area) & writable(port);
    if (b.empty()) return;
    for (int64_t v = b.top; v < b.bottom; ++v)
        for (int64_t h = b.left; h < b.right; ++h) paint(port, h, v, pattern, true);
    port.addDirty(b.rect());
}

void copyPixels(const Port& src, Point from, Port& dst, const Rect& to) {
    blit(src, nullptr, from, dst, to, [](const uint8_t* s, uint8_t* d, const uint8_t*) {
        std::memcpy(d, s, Port::kBytesPerPixel);
        d[3] = 0xFF;
    });
}

void copyPixelsTransparent(const Port& src, Point from, Port& dst, const Rect& to, RGBColor key) {
    const Rgb k = rgb(key);
    blit(src, nullptr, from, dst, to, [k](const uint8_t* s, uint8_t* d, const uint8_t*) {
        if (s[0] == k.r && s[1] == k.g && s[2] == k.b) return;
        put(d, {s[0], s[1], s[2]});
    });
}

void copyPixelsBlend(const Port& src, Point from, Port& dst, const Rect& to, uint8_t alpha) {
    blit(src, nullptr, from, dst, to, [alpha](const uint8_t* s, uint8_t* d, const uint8_t*) {
        put(d, {mix(s[0], d[0], alpha), mix(s[1], d[1], alpha), mix(s[2], d[2], alpha)});
    });
}

void copyPixelsMasked(const Port& src, const Port& mask, Point from, Port& dst, const Rect& to) {
    blit(src, &mask, from, dst, to, [](const uint8_t* s, uint8_t* d, const uint8_t* m) {
        // A mask value of 0 takes the source, 255 keeps the destination and those between mix the
        // two, for each component separately.
        put(d, {mix(s[0], d[0], 255u - m[0]), mix(s[1], d[1], 255u - m[1]), mix(s[2], d[2], 255u - m[2])});
    });
}

}  // namespace plat

// The toolkit's geometry: points and rectangles in integer pixels, y growing downwards. A view's rectangle is
// in its parent's coordinates. Containment throughout the toolkit is inclusive on all four edges.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

struct CPoint {
    int32_t h = 0;  // horizontal
    int32_t v = 0;  // vertical

    CPoint() = default;
    CPoint(long h_, long v_) : h(int32_t(h_)), v(int32_t(v_)) {}
    bool operator==(const CPoint&) const = default;

    CPoint& offset(long dh, long dv) {
        h += int32_t(dh);
        v += int32_t(dv);
        return *this;
    }
};

struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    CRect() = default;
    CRect(long left_, long top_, long right_, long bottom_)
        : left(int32_t(left_)), top(int32_t(top_)), right(int32_t(right_)), bottom(int32_t(bottom_)) {}
    bool operator==(const CRect&) const = default;

    long width() const { return right - left; }
    long height() const { return bottom - top; }

    CRect& offset(long dh, long dv) {
        left += int32_t(dh);
        right += int32_t(dh);
        top += int32_t(dv);
        bottom += int32_t(dv);
        return *this;
    }

    // Inclusive on every edge.
    bool pointInside(const CPoint& p) const { return left <= p.h && p.h <= right && top <= p.v && p.v <= bottom; }

    // Clips this rectangle to `other`; a result turned inside out collapses onto its top or left edge.
    CRect& bound(const CRect& other) {
        if (left < other.left) left = other.left;
        if (top < other.top) top = other.top;
        if (right > other.right) right = other.right;
        if (bottom > other.bottom) bottom = other.bottom;
        if (bottom < top) bottom = top;
        if (right < left) right = left;
        return *this;
    }
};

// The platform's rectangle of the same edges.
inline void CRect2Rect(const CRect& r, plat::Rect& out) { out = {r.left, r.top, r.right, r.bottom}; }

// Points and rectangles of the window layer: integer coordinates, half-open rectangles (right and bottom lie
// just outside), y growing downwards. Window bounds are global (the virtual screen); view frames are in their
// parent's coordinates; a port's bounds are its own, starting at (0, 0).
#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

struct Point {
    int32_t h = 0;
    int32_t v = 0;

    bool operator==(const Point&) const = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const Rect&) const = default;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    Rect offset(int32_t dh, int32_t dv) const { return {left + dh, top + dv, right + dh, bottom + dv}; }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& other) const {
        if (other.isEmpty()) return *this;
        if (isEmpty()) return other;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    Rect intersected(const Rect& other) const {
        Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom)};
        return r.isEmpty() ? Rect{} : r;
    }
};

}  // namespace plat

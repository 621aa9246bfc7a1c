// The fixed layout of an editor built in code: places, picture sizes and controls in plain integers, so that
// the editor and the build-time generator of its pictures read one table. Rectangles are half-open
// {left, top, right, bottom} in the coordinates of the view that holds the control (the frame or a page).
#pragma once

namespace PluginLib {

struct LayoutPoint {
    int x = 0;
    int y = 0;
};

struct LayoutSize {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const LayoutSize&) const = default;

    // The size of a picture that stacks `states` images of this size from the top.
    constexpr LayoutSize stacked(int states) const { return {width, height * states}; }
};

struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool operator==(const LayoutRect&) const = default;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr LayoutSize size() const { return {width(), height()}; }
    constexpr LayoutPoint topLeft() const { return {left, top}; }
    constexpr LayoutRect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Grown by `d` on every side (shrunk for a negative `d`).
    constexpr LayoutRect inset(int d) const { return {left + d, top + d, right - d, bottom - d}; }

    constexpr bool contains(const LayoutRect& r) const {
        return left <= r.left && top <= r.top && r.right <= right && r.bottom <= bottom;
    }
    constexpr bool overlaps(const LayoutRect& r) const {
        return left < r.right && r.left < right && top < r.bottom && r.top < bottom;
    }

    // The rectangle a control placed by its top-left point takes: its picture holds `states` images of
    // `stateSize` stacked from the top, and the control shows one of them.
    static constexpr LayoutRect at(LayoutPoint p, LayoutSize stateSize) {
        return {p.x, p.y, p.x + stateSize.width, p.y + stateSize.height};
    }
};

// What a control shows its picture as; it decides how the picture's size follows from the control's place.
enum class LayoutKind {
    kMenu,         // option menu: the picture has the size of the rectangle
    kNumberField,  // number field: the same
    kDisplay,      // text display without a picture: it fills its rectangle (and one pixel beyond its right
                   // and bottom edges, where its outline runs) itself
    kOnOffButton,  // two states stacked: off above, on below
    kRocker,       // three images stacked: -1, 0, +1
    kAboutBox,     // click area over the background; its picture is the splash shown at the frame's top left
    kPage,         // view container with its background picture
};

// A picture of the editor: its resource id and size, and how many states it stacks.
struct LayoutBitmap {
    int id = 0;
    LayoutSize size;
    int states = 1;

    constexpr LayoutSize stateSize() const { return {size.width, size.height / states}; }
};

// One control of the layout. `view` is 0 for the frame and n for page n; `rect` is in that view's coordinates;
// `bitmap` is 0 for a control without a picture. A control that swaps its picture for another keeps the same
// rectangle: `alternateBitmap` names the other one (0 when it has none).
struct LayoutControl {
    const char* name = "";
    int tag = 0;
    LayoutKind kind = LayoutKind::kMenu;
    int view = 0;
    LayoutRect rect;
    int bitmap = 0;
    int alternateBitmap = 0;
};

}  // namespace PluginLib

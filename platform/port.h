// Drawing ports: a 32-bit RGBA surface in memory with the drawing settings that drawing calls read (pen,
// foreground and background colours, text settings) and the area that still has to be redrawn on screen.
// Every window has one; offscreen surfaces will be ports too.
//
// One port is current for the whole process: code that draws makes its port current first. A host that calls
// into a plug-in's editor saves the current port and the port's settings around the call and restores them
// afterwards, so neither side disturbs the other. Ports, like windows, belong to the main (event) thread.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <vector>

namespace plat {

// A colour with 16 bits per component, as drawing settings keep it.
struct RGBColor {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    bool operator==(const RGBColor&) const = default;
};

constexpr RGBColor kBlackColor{0, 0, 0};
constexpr RGBColor kWhiteColor{0xFFFF, 0xFFFF, 0xFFFF};

// Transfer modes of the pen and of text. For the pen, the pattern modes paint the pattern's set bits in the
// foreground colour; pattern copy paints its clear bits in the background colour, pattern or leaves them (the
// source modes act as the pattern modes). For text, source copy fills each character's cell with the background
// colour first, source or draws the ink alone.
enum : int16_t {
    kModeSourceCopy = 0,
    kModeSourceOr = 1,
    kModePatternCopy = 8,
    kModePatternOr = 9,
};

// Clipping that lets everything through (the surface still clips).
constexpr Rect kWideOpenClip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

// The pen: where the next line starts, its size, its transfer mode and its 8x8 one-bit pattern.
struct PenState {
    Point location;
    Point size{1, 1};
    int16_t mode = kModePatternCopy;
    uint8_t pattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

    bool operator==(const PenState&) const = default;
};

// Everything drawing calls take from the port besides its pixels.
struct DrawingState {
    RGBColor foreColor = kBlackColor;
    RGBColor backColor = kWhiteColor;
    PenState pen;
    int16_t textMode = kModeSourceOr;
    int16_t textFont = 0;       // the system font
    int16_t textFace = 0;       // plain
    int16_t textSize = 0;       // the font's standard size
    Rect clip = kWideOpenClip;  // no drawing call writes outside it (port coordinates)

    bool operator==(const DrawingState&) const = default;
};

class Port {
public:
    static constexpr int32_t kBytesPerPixel = 4;  // R, G, B, A

    // An opaque white surface; a negative size counts as 0.
    Port(int32_t width, int32_t height);
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    ~Port();  // a port that dies while current leaves no port current

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    // A new size: the surface is opaque white again and wholly invalid.
    void resize(int32_t width, int32_t height);

    // Row-major pixels, kBytesPerPixel each, width * kBytesPerPixel bytes per row.
    uint8_t* pixels() { return m_pixels.data(); }
    const uint8_t* pixels() const { return m_pixels.data(); }
    // The pixel at (h, v) as 0xRRGGBBAA; 0 outside the surface.
    uint32_t pixel(int32_t h, int32_t v) const;

    DrawingState& state() { return m_state; }
    const DrawingState& state() const { return m_state; }

    // The area to redraw (one rectangle holding every invalidated one, clipped to the surface).
    void invalidate(const Rect& area);
    void validate() { m_invalid = {}; }
    const Rect& invalidArea() const { return m_invalid; }

    // The area whose pixels changed since the port was last flushed to a screen (one rectangle holding every
    // changed one, clipped to the surface). Drawing calls add to it; whoever shows the port takes it.
    void addDirty(const Rect& area);
    const Rect& dirtyArea() const { return m_dirty; }
    void clearDirty() { m_dirty = {}; }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_pixels;
    DrawingState m_state;
    Rect m_invalid;
    Rect m_dirty;
};

// The current port of the process (null when none). Main thread.
Port* currentPort();
void setCurrentPort(Port* port);

}  // namespace plat

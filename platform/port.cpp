/*
 * Keeps a surface's pixels with its invalid and dirty areas, and the process's current port, a
 * plain pointer that owns nothing and is cleared when that port is destroyed.
 */
#include "platform/port.h"

#include <cstddef>

namespace plat {
namespace {

Port* current = nullptr;

}  // namespace

Port::Port(int32_t width, int32_t height) { resize(width, height); }

Port::~Port() {
    if (current == this) current = nullptr;
}

void Port::resize(int32_t width, int32_t height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Filling with 0xFF gives white and full alpha at once; the drawing settings survive a resize.
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * kBytesPerPixel, 0xFF);
    m_invalid = bounds().isEmpty() ? Rect{} : bounds();
    m_dirty = m_invalid;
}

uint32_t Port::pixel(int32_t h, int32_t v) const {
    if (h < 0 || v < 0 || h >= m_width || v >= m_height) return 0;
    // In a surface 10 wide, (3, 2) is pixel 2 * 10 + 3 = 23, at byte 92.
    const uint8_t* p = m_pixels.data() + (static_cast<size_t>(v) * static_cast<size_t>(m_width) + h) * kBytesPerPixel;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Port::invalidate(const Rect& area) { m_invalid = m_invalid.united(area.intersected(bounds())); }

void Port::addDirty(const Rect& area) { m_dirty = m_dirty.united(area.intersected(bounds())); }

Port* currentPort() { return current; }

void setCurrentPort(Port* port) { current = port; }

}  // namespace plat

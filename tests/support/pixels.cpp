/*
 * Reads ports pixel by pixel to describe, compare, copy or save them. Areas are half open: the row
 * at bottom and the column at right are not visited.
 */
#include "tests/support/pixels.h"

#include <algorithm>
#include <filesystem>

#include "platform/image_file.h"

namespace ossra::test {

std::string ink_mask(const plat::Port& port, const plat::Rect& area, uint32_t background) {
    std::string out;
    for (int32_t v = area.top; v < area.bottom; ++v) {
        for (int32_t h = area.left; h < area.right; ++h) out += port.pixel(h, v) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

// Grows the box by one 1 x 1 rectangle per ink pixel, so right and bottom lie one past the ink:
// pixels (3, 5) and (7, 6) give left 3, top 5, right 8, bottom 7.
plat::Rect ink_bounds(const plat::Port& port, const plat::Rect& area, uint32_t background) {
    plat::Rect box;
    for (int32_t v = area.top; v < area.bottom; ++v)
        for (int32_t h = area.left; h < area.right; ++h)
            if (port.pixel(h, v) != background) box = box.united({h, v, h + 1, v + 1});
    return box;
}

int differing_pixels(const plat::Port& a, const plat::Port& b, plat::Point at) {
    if (at.h < 0 || at.v < 0 || at.h + a.width() > b.width() || at.v + a.height() > b.height()) return -1;
    int n = 0;
    // Setting the low byte on both sides hides it: 0x11223300 and 0x112233FF count as equal.
    for (int32_t v = 0; v < a.height(); ++v)
        for (int32_t h = 0; h < a.width(); ++h) n += (a.pixel(h, v) | 0xFF) != (b.pixel(at.h + h, at.v + v) | 0xFF);
    return n;
}

std::unique_ptr<plat::Port> copy_of(const plat::Port& port) {
    auto copy = std::make_unique<plat::Port>(port.width(), port.height());
    // The buffer is copied as one block of width x height pixels, so both ports must have the same
    // size.
    std::copy(port.pixels(), port.pixels() + size_t(port.width()) * size_t(port.height()) * plat::Port::kBytesPerPixel,
              copy->pixels());
    return copy;
}

std::string write_snapshot(const plat::Port& port, const std::string& name) {
    const std::filesystem::path folder = ZELVOR_SNAPSHOT_DIR;
    std::error_code error;
    // With the error argument a failure does not throw; it shows when the PNG cannot be written.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    return plat::writePng(port, path) ? path : std::string();
}

}  // namespace ossra::test

#include "tests/support/pixels.h"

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

plat::Rect ink_bounds(const plat::Port& port, const plat::Rect& area, uint32_t background) {
    plat::Rect box;
    for (int32_t v = area.top; v < area.bottom; ++v)
        for (int32_t h = area.left; h < area.right; ++h)
            if (port.pixel(h, v) != background) box = box.united({h, v, h + 1, v + 1});
    return box;
}

std::string write_snapshot(const plat::Port& port, const std::string& name) {
    const std::filesystem::path folder = ZELVOR_SNAPSHOT_DIR;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    return plat::writePng(port, path) ? path : std::string();
}

}  // namespace ossra::test

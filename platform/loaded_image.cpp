/*
 * Finds the shared object around an address by walking the loader's list of images:
 * loadedImagePath passes a Search through dl_iterate_phdr, and visitImage fills in its path on a
 * match.
 */
#include "platform/loaded_image.h"

#include <link.h>

#include <cstdint>

namespace plat {
namespace {

struct Search {
    uintptr_t address = 0;
    bool first = true;  // the loader reports the main program first
    std::string path;
};

int visitImage(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    if (search->first) {
        search->first = false;
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        // Segment addresses are relative to the image's load base; the end, start + p_memsz, is
        // exclusive.
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (search->address >= start && search->address < start + segment.p_memsz) {
            search->path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            // A nonzero answer stops the walk.
            return 1;
        }
    }
    return 0;
}

}  // namespace

std::string loadedImagePath(const void* address) {
    Search search;
    search.address = reinterpret_cast<uintptr_t>(address);
    dl_iterate_phdr(&visitImage, &search);
    return search.path;
}

}  // namespace plat

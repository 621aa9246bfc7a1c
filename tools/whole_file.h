// The build tools' output files: written under a temporary name and renamed, so a failed run leaves nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

// Writes `count` bytes as the file `path` (its folder made when missing); false, nothing left, on failure.
inline bool writeWholeFile(const std::string& path, const void* bytes, size_t count) {
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::path temporary = target;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

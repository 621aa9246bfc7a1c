// The build tools' output files: written whole or not at all (fileio::OutputFile), so a failed run leaves nothing.
#pragma once

#include "fileio/output_file.h"

#include <cstddef>
#include <filesystem>
#include <string>

// Writes `count` bytes as the file `path` (its folder made when missing, a file there replaced); false, nothing
// left, on failure.
inline bool writeWholeFile(const std::string& path, const void* bytes, size_t count) {
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    try {
        fileio::OutputFile::Options options;
        options.replace = true;
        fileio::OutputFile out(path, options);
        out.write(bytes, count);
        out.commit();
        return true;
    } catch (const fileio::Error&) {
        return false;
    }
}

// What the data chunk of a WAVE (or RF64) or AIFF file claims against what the file holds: a file cut short
// still opens, and its reader delivers only what is there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fileio {

struct DataChunk {
    uint64_t claimedBytes = 0;  // the chunk's size field (of RF64: its ds64 entry)
    uint64_t heldBytes = 0;     // of it, in the file
};

// The data chunk of the file at `path`; none for another kind of file, or one without a data chunk.
std::optional<DataChunk> dataChunk(const std::string& path);

}  // namespace fileio

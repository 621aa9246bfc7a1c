/*
 * Finds the audio chunk of a RIFF/WAVE, RF64 or AIFF/AIFC file by walking its chunk headers. The
 * first 64 KiB are read into memory and only headers there are examined; chunk bodies are stepped
 * over by their size fields. The result pairs the size the file states with the part of it that
 * lies before the file's end.
 */
#include "fileio/data_chunk.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace fileio {

namespace {

constexpr size_t kScanBytes = 65536;  // chunks before the data beyond this are not looked for

// Starts at the last byte, the most significant: hex 10 02 00 00 gives 528.
uint64_t little(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

uint64_t big(const uint8_t* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

}  // namespace

std::optional<DataChunk> dataChunk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    if (end < 0) return std::nullopt;
    const uint64_t fileBytes = uint64_t(end);
    in.seekg(0);
    std::vector<uint8_t> head(kScanBytes);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    if (head.size() < 12) return std::nullopt;

    const bool riff = std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0;
    const bool rf64 = std::memcmp(head.data(), "RF64", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0;
    const bool aiff = std::memcmp(head.data(), "FORM", 4) == 0 &&
                      (std::memcmp(head.data() + 8, "AIFF", 4) == 0 || std::memcmp(head.data() + 8, "AIFC", 4) == 0);
    if (!riff && !rf64 && !aiff) return std::nullopt;
    uint64_t rf64DataBytes = 0;
    for (size_t at = 12; at + 8 <= head.size();) {
        const uint8_t* id = &head[at];
        uint64_t size = aiff ? big(id + 4, 4) : little(id + 4, 4);
        const size_t body = at + 8;
        if (rf64 && std::memcmp(id, "ds64", 4) == 0 && body + 16 <= head.size())
            rf64DataBytes = little(&head[body + 8], 8);
        if (!aiff && std::memcmp(id, "data", 4) == 0) {
            // All ones mark a size too large for 32 bits; the real one comes from ds64, which has
            // to precede this chunk.
            if (rf64 && size == 0xFFFFFFFF) size = rf64DataBytes;
            // The loop condition keeps body within head, and so within the file: the subtraction
            // cannot wrap.
            return DataChunk{size, std::min<uint64_t>(size, fileBytes - body)};
        }
        if (aiff && std::memcmp(id, "SSND", 4) == 0) {
            // The sound data chunk begins with its offset and block size, 4 bytes each.
            return DataChunk{size, std::min<uint64_t>(size, fileBytes - body)};
        }
        // Chunks are padded to even length, and size leaves the padding out: size 5 moves on by 8
        // + 6 bytes.
        at = body + size_t(size) + size_t(size & 1);
    }
    return std::nullopt;
}

}  // namespace fileio

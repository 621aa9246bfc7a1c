// Whole-stream decoding for the engine's command-line driver, its tests and its benchmark: splits an AC-3
// byte stream into sync frames (each perhaps behind a 16-byte time-stamp header) and decodes each the way the
// decoder plug-in drives the engine (frame information, CRC1, blocks 0 and 1, CRC2, blocks 2 to 5, in the first
// frame's layout, compression mode 2). The bytes come from memory or, a few frames at a time, from a reader.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ossra::dec::tools {

struct StreamInfo {
    int acmod = 0;
    int lfeon = 0;
    int sample_rate = 0;
    int frames = 0;      // frames decoded
    int bad_frames = 0;  // frames refused (CRC or engine status); their samples are those of a muted frame
};

// One frame's samples per engine slot: L, C, R, Ls (single surround), Rs, LFE.
using FrameSamples = std::array<std::vector<double>, 6>;

struct DecodedStream : StreamInfo {
    std::vector<double> slots[6];  // the whole stream per engine slot
};

// The stream's channels in WAVE order (L, R, C, LFE, surrounds), as engine slots.
std::vector<int> wave_slots(int acmod, int lfeon);

// Reads up to `n` bytes into `out`: the count, 0 at the end of the data, -1 when reading fails.
using ByteReader = std::function<long(uint8_t* out, size_t n)>;

// Decodes every frame that `read` delivers (either byte order, with or without time-stamp headers, a frame at
// a time, resynchronising on the sync word), handing each frame's 1536 samples per slot to `sink`; `info`
// holds the layout before the first call. Returns false with a message when the data holds no AC-3 frame or
// cannot be read.
bool decode_frames(const ByteReader& read, StreamInfo& info, const std::function<void(const FrameSamples&)>& sink,
                   std::string& error);

// The same over bytes in memory.
bool decode_frames(const std::vector<uint8_t>& bytes, StreamInfo& info,
                   const std::function<void(const FrameSamples&)>& sink, std::string& error);

// The same, keeping the whole stream.
bool decode_stream(const std::vector<uint8_t>& bytes, DecodedStream& out, std::string& error);

}  // namespace ossra::dec::tools

// Field codecs of the program and bank chunks: a scalar parameter is a 32-bit IEEE 754 float, most
// significant byte first, on every machine, so presets travel between machines unchanged.
#pragma once

#include <bit>
#include <cstdint>

inline void writeChunkFloat(uint8_t* bytes, float value) {
    uint32_t word = std::bit_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(word >> 24);
    bytes[1] = static_cast<uint8_t>(word >> 16);
    bytes[2] = static_cast<uint8_t>(word >> 8);
    bytes[3] = static_cast<uint8_t>(word);
}

inline float readChunkFloat(const uint8_t* bytes) {
    uint32_t word = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                    static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
    return std::bit_cast<float>(word);
}

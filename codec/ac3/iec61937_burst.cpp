/*
 * Wraps one AC-3 frame in a fixed-size burst: four little-endian preamble words, the payload with
 * its bytes in the order the burst needs, then zeros.
 */
#include "codec/ac3/iec61937_burst.h"

#include <cstring>

namespace iec61937 {

namespace {

void putWord(uint8_t* p, uint16_t word) {
    p[0] = uint8_t(word);
    p[1] = uint8_t(word >> 8);
}

}  // namespace

bool packBurst(const uint8_t* frame, int32_t frameBytes, bool swapped, uint16_t info, uint8_t* burst) {
    if (!frame || frameBytes <= 0 || frameBytes > kPayloadBytes || frameBytes % 2) return false;
    putWord(burst, kSyncA);
    putWord(burst + 2, kSyncB);
    putWord(burst + 4, info);
    // Length in bits: 1792 bytes give 14336 (0x3800), and the largest payload, 6136 bytes, gives
    // 49088, which still fits in 16 bits.
    putWord(burst + 6, uint16_t((frameBytes * 8) & 0xFFF8));
    uint8_t* payload = burst + kPreambleBytes;
    if (swapped) {
        std::memcpy(payload, frame, size_t(frameBytes));
    } else {
        for (int32_t i = 0; i < frameBytes; i += 2) {
            payload[i] = frame[i + 1];
            payload[i + 1] = frame[i];
        }
    }
    std::memset(payload + frameBytes, 0, size_t(kPayloadBytes - frameBytes));
    return true;
}

}  // namespace iec61937

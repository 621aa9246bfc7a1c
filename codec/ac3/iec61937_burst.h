// IEC 61937 bursts of AC-3 frames, as a WAVE file of AC-3 carries them: one frame per burst of 6144 bytes
// (1536 stereo 16-bit sample frames), little-endian 16-bit words throughout.
//
//   Pa 0xF872, Pb 0x4E1F, Pc burst information (data type 1 = AC-3, bsmod in bits 8-10),
//   Pd the frame length in bits, the frame's words, zero bytes to the end of the burst.
#pragma once

#include <cstdint>

namespace iec61937 {

constexpr int32_t kBurstBytes = 6144;
constexpr int32_t kPreambleBytes = 8;
constexpr int32_t kPayloadBytes = kBurstBytes - kPreambleBytes;
constexpr uint16_t kSyncA = 0xF872, kSyncB = 0x4E1F;
constexpr uint16_t kDataTypeAC3 = 1;

// The burst information word of an AC-3 stream of bit-stream mode bsmod.
constexpr uint16_t burstInfo(int bsmod) { return uint16_t(kDataTypeAC3 | ((bsmod << 8) & 0x700)); }

// Packs one frame of frameBytes (an even count) into `burst`. `swapped` says the frame's words already stand
// least significant byte first; otherwise (as written, most significant first) each word's bytes are
// exchanged. False, and nothing packed, when the frame does not fit in a burst.
bool packBurst(const uint8_t* frame, int32_t frameBytes, bool swapped, uint16_t info, uint8_t* burst);

}  // namespace iec61937

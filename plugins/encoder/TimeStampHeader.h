// The 16-byte time-stamp header before an AC-3 frame: eight 16-bit words, most significant byte first.
//   0 0x0110 (marks the header)   1 hours   2 minutes   3 seconds   4 frames (each BCD)
//   5 sample offset (signed): samples from the frame's first sample to the start of the named time-code frame
//   6 time-code rate code         7 the first word of the engine's last answer, its bytes exchanged (0x0007)
#pragma once

#include <cstdint>

#include "plugins/encoder/TimeCode.h"

namespace ossra_encoder {

inline constexpr int32_t kTimeStampHeaderBytes = 16;
inline constexpr uint16_t kTimeStampMark = 0x0110;

struct TimeStampHeader {
    uint16_t words[8] = {kTimeStampMark};

    void set(const TimeCodeLabel& label, int16_t sampleOffset, int16_t rateCode, int16_t engineAnswer);
    void write(uint8_t* bytes) const;  // 16 bytes
};

// Two decimal digits as BCD: tens in bits 4-7, units in bits 0-3.
inline uint16_t toBcd(int32_t value) { return static_cast<uint16_t>(value / 10 * 16 + value % 10); }

}  // namespace ossra_encoder

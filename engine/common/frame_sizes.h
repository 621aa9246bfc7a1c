// A/52 sync-frame sizes.
#pragma once

#include <cstdint>

namespace ossra::common {

inline constexpr uint16_t kSyncWord = 0x0B77;  // the first word of every sync frame
inline constexpr int kFrameSizeCodes = 38;     // frmsizecod 0..37; 38..63 are reserved
inline constexpr int kSampleRateCodes = 3;     // fscod 0 = 48 kHz, 1 = 44.1 kHz, 2 = 32 kHz; 3 is reserved

// 16-bit words per sync frame, [frmsizecod][fscod].
extern const uint16_t frmsizetab[kFrameSizeCodes][kSampleRateCodes];

// The frame length in 16-bit words of fscod and frmsizecod; 0 for a reserved code of either. Every reader of
// a frame length asks this.
int frame_words(int fscod, int frmsizecod);

// Nominal data rate in kbit/s of a frame-size code (frmsizecod / 2 indexes it).
extern const uint16_t bitratetab[kFrameSizeCodes / 2];

// Samples per second of a sample-rate code.
extern const int32_t sampleratetab[kSampleRateCodes];

}  // namespace ossra::common

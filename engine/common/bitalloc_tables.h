// Constant tables of the A/52 parametric bit allocation, the same in both engines.
#pragma once

#include <array>
#include <cstdint>

namespace ossra::common {

inline constexpr int kBands = 50;         // bit-allocation bands of a block
inline constexpr int kMaxBins = 253;      // bins that can carry mantissas (0..252)
inline constexpr int kLatabSize = 256;    // log-addition table entries
inline constexpr int kBapAddresses = 64;  // entries of the bit-allocation pointer table

// Slow decay, fast decay, slow gain and dB-per-bit (knee) values by their 2-bit codes.
extern const int16_t slowdec[4];
extern const int16_t fastdec[4];
extern const int16_t slowgain[4];
extern const int16_t dbpbtab[4];
// Masking floor by the 3-bit floor code.
extern const int16_t floortab[8];
// Fast gain by the 3-bit fast-gain code.
extern const int16_t fastgain[8];
// Mask change of a delta bit-allocation segment by its 3-bit code (steps of 6 dB in 128 units per 6 dB).
extern const int16_t deltatab[8];

// Hearing threshold per band, [fscod][band]; row 3 (reserved rate) is flat 768 so a corrupt code stays in range.
extern const int16_t hth[4][kBands];

// Log addition: latab[min(|a - b| / 2, 255)] is added to the larger of two powers a and b.
extern const int16_t latab[kLatabSize];

// End bin (exclusive) of each band; band b starts at babndtab[b - 1] (band 0 at bin 0).
extern const int16_t babndtab[kBands];
// Band of every bin 0..252 (the inverse of babndtab).
extern const std::array<uint8_t, kMaxBins> masktab;
// Band that holds the first coupling bin, by cplbegf 0..15.
extern const int16_t cplbndtab[16];

// Bit-allocation pointer by address (psd - mask) / 32, limited to 0..63.
extern const int16_t pvtab[kBapAddresses];

}  // namespace ossra::common

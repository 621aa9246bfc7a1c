// A/52 tables for the stream checker, typed from the standard (kept apart from the engines' own).
#pragma once

#include <cstdint>

namespace ossra::test::a52 {

// Frame size in 16-bit words at 48, 44.1 and 32 kHz for even frame-size codes (odd codes at 44.1 kHz: +1).
extern const uint16_t frame_words[19][3];

extern const int16_t slowdec[4], fastdec[4], slowgain[4], dbpbtab[4], floortab[8], fastgain[8];
extern const int16_t hth[3][50];    // hearing threshold per band
extern const int16_t latab[256];    // log-addition
extern const uint8_t baptab[64];    // bit-allocation pointer by address
extern const uint8_t bndtab[50];    // first bin of each band
extern const uint8_t bndsz[50];     // bins per band
extern const uint8_t masktab[256];  // band of each bin

}  // namespace ossra::test::a52

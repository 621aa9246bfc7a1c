// Level analysis inside the block loop: peaks, mean squares, loudness, the down-mix peaks a decoder would
// produce and the RF mono-mix peak. drc_calc turns a block's measurements into log values after dialogue
// normalisation; dynamic_range.h makes the words from them.
// State: reads filtbuf, dialnorm, mix levels; writes maxpcm, pcmmeansq, mindynms, loudness and mix peaks.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// (31 - dialnorm) / 144 for dialnorm 1..31, 0 for 0: the dialogue offset of a power log value.
extern const double logdialtab[32];

// Loudness weighting filter per fscod (one section) and the RF pre-emphasis per fscod (a1, b0, b1).
extern const double lwfcoef[3][5];
extern const double premphcoeftab[3][3];

// Mono-mix weight per slot 0-4, and the linear value of a mix-level code 0-7, negated and halved.
extern const double monomixcoef[5];
extern const double lxrxmixtab[8];

// Coded index of the right channel per acmod (-1 for 1/0).
extern const int16_t rightchnum[8];

// Peaks, mean squares, loudness and down-mixes of block b of every coded channel (filtbuf).
void pcm_calc(EncoderState& st, int b);

// The RF mono mix of block b, channel by channel; its peak once the last full-bandwidth channel is in.
void calc_maxrfmix(EncoderState& st, int b, int ch);

// Loudness and peak log values of block b after dialogue normalisation.
void drc_calc(EncoderState& st, int b);

}  // namespace ossra::enc

// Transient detection (block-switch and transient flags) and dither flags, per block of a full-bandwidth
// channel, from the high-frequency peaks of the filtered block.
// State: reads filtbuf and pcmmeansq; writes transflag, blksw, dithflag and the detector's histories.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// High-pass per fscod, two sections (a1/2, a2, b0, b1/2, b2).
extern const double trhpfcoef[3][10];

// Sets transflag[b][ch] and blksw[b][ch] of every full-bandwidth channel from its block in filtbuf;
// reads pcmmeansq[b][ch].
void tr_det(EncoderState& st, int b);

// Dither off in a switched block and in the block after it.
void calc_dithflgs(EncoderState& st, int b, int ch);

}  // namespace ossra::enc

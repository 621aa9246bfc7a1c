// Exponent strategy: new or reused exponents per block and channel, and D15, D25 or D45. A segment of blocks
// starts where the envelope changes noticeably, a transient occurs or the block's coding structure changes;
// its first block sends exponents the others reuse, the finer the longer the segment.
// State: reads exps, lfeexps, transflag, blksw, coupling layout; writes strategies, segment flags, prevspectexp.
#pragma once

#include <cstdint>

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// A channel's envelope test reads the lowest bins only: the lower part of the spectrum decides.
inline constexpr int kSegmentBins = 128;

void expstrat(EncoderState& st);

// Envelope test of block blk over positions [first, end) of row e against prevspectexp (which it then
// updates): sets *newseg when the mean weight of the changes exceeds the threshold.
void spectralseg(EncoderState& st, int first, int end, const int16_t* e, int16_t* newseg);

}  // namespace ossra::enc

// Exponents: raw magnitude exponents for the strategy decision, the coded exponents with their sharing and
// differential limits, and their 7-bit groups.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void calc_chexp(EncoderState& st);
void bfpe(EncoderState& st);
void dfpe(EncoderState& st);
void format_e(EncoderState& st, int blk);

}  // namespace ossra::enc

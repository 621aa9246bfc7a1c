// Quantisation of the mantissas of one block and their packing.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void qntz(EncoderState& st, int blk);
void pacmants(EncoderState& st, const int16_t* codes, const int16_t* baps, int startbin, int endbin);

}  // namespace ossra::enc

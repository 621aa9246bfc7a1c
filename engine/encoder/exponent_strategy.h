// Exponent strategy: new or reused exponents per block and channel, and D15, D25 or D45.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void expstrat(EncoderState& st);

}  // namespace ossra::enc

// Phase correction of coupled channels: the private skip-field fields of every block.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void phscor_calc(EncoderState& st);
void phscor_e(EncoderState& st);

}  // namespace ossra::enc

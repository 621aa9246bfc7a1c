// Phase correction of coupled channels: the private skip-field fields of every block.
// State: reads cplinu and cplcoe; writes phscore, phsoutmod and phscorstr.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void phscor_calc(EncoderState& st);
void phscor_e(EncoderState& st);

}  // namespace ossra::enc

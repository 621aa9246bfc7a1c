// Channel coupling: coupling set-up per block, the coupling channel and its coordinates, their codes.
// State: reads tc, tci, dithflag; writes the coupling layout, the coupling channel (tc, tci, exps), its coordinates.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void cpl_init(EncoderState& st);
void couple_e(EncoderState& st);
void format_cplcoords(EncoderState& st);

}  // namespace ossra::enc

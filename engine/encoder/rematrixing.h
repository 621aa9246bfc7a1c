// Rematrixing of 2/0: sum and difference per rematrixing band.
// State: reads tc, tci, blksw, dithflag, endmant; writes rematstr, rematflg, prevrematflg, and tc, tci in place.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void matrix_e(EncoderState& st);

}  // namespace ossra::enc

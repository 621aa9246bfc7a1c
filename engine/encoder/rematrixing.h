// Rematrixing of 2/0: sum and difference per rematrixing band.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void matrix_e(EncoderState& st);

}  // namespace ossra::enc

#include "engine/encoder/rematrixing.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void matrix_e(EncoderState&) {}

}  // namespace ossra::enc

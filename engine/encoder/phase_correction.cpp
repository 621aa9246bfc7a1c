#include "engine/encoder/phase_correction.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void phscor_calc(EncoderState&) {}

void phscor_e(EncoderState&) {}

}  // namespace ossra::enc

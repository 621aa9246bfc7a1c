#include "engine/encoder/exponent_strategy.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void expstrat(EncoderState&) {}

}  // namespace ossra::enc

#include "engine/encoder/quantisation.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void qntz(EncoderState&, int) {}

void pacmants(EncoderState&, const int16_t*, const int16_t*, int, int) {}

}  // namespace ossra::enc

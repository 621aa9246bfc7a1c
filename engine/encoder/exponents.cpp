#include "engine/encoder/exponents.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void calc_chexp(EncoderState&) {}

void bfpe(EncoderState&) {}

void dfpe(EncoderState&) {}

void format_e(EncoderState&, int) {}

}  // namespace ossra::enc

#include "engine/encoder/coupling.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void cpl_init(EncoderState&) {}

void couple_e(EncoderState&) {}

void format_cplcoords(EncoderState&) {}

}  // namespace ossra::enc

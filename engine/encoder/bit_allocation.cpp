#include "engine/encoder/bit_allocation.h"

namespace ossra::enc {

// Not built yet: the stage leaves the engine state as it finds it.

void calc_dbpbcod(EncoderState&, int) {}

void frmstrat(EncoderState&) {}

void gba_calc(EncoderState&) {}

void gba_delt(EncoderState&) {}

}  // namespace ossra::enc

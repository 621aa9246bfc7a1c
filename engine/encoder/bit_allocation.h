// Frame parameters and the parametric bit allocation: dB-per-bit codes, fixed codes and reuse flags,
// masking curves and delta bit allocation.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

void calc_dbpbcod(EncoderState& st, int blk);
void frmstrat(EncoderState& st);
void gba_calc(EncoderState& st);
void gba_delt(EncoderState& st);

}  // namespace ossra::enc

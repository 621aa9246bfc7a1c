// Bit budget: the side-information count of every block, the bits left for mantissas and filler, the
// SNR-offset search that fills them, the skip-field filler and the smoothed SNR offset.
// State: reads every block's side information; writes bit counts, SNR offsets, baps, skip fields, snroff_avg.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// bsibits (the packer position after bsi_e), fixedbits and skipdatal of every block, auxbits, nallocbits.
void xbitcnt(EncoderState& st);

// The allocation of the frame: SNR offsets, baps, mantbits, skip fields and waste bits.
void gbita_e(EncoderState& st);

// Spreads the spare bits of the current allocation as skip-field filler (each skip field at most 511 bytes,
// the rest as waste bits); returns the spare bits reduced to the tightest of the frame limits (negative: the
// allocation does not fit).
int set_skipbits(EncoderState& st);

// snroff_avg from the frame's coarse SNR offsets.
void snravg(EncoderState& st);

}  // namespace ossra::enc

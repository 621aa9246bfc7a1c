// Frame parameters and the parametric bit allocation: dB-per-bit codes, fixed codes and reuse flags,
// masking curves, delta bit allocation, and the pointers and mantissa bits of one SNR-offset trial. Every
// pointer computed here is the one an A/52 decoder derives from the frame.
// State: reads exps, strategies, coupling layout, SNR offsets; writes frame parameters, psd, masks, baps, mantbits.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// dB-per-bit code of block blk from its loudest full-bandwidth channel, with hysteresis.
void calc_dbpbcod(EncoderState& st, int blk);

// Bandwidths, rematrixing band count, fixed codes, reuse and delta flags of every block.
void frmstrat(EncoderState& st);

// psd and masking curve of every channel, the coupling channel and the LFE in every block; coupling leaks,
// snroffste, cplleake and newbitalloc.
void gba_calc(EncoderState& st);

// Delta bit allocation on the masks.
void gba_delt(EncoderState& st);

// Pointers of every block that needs new ones, for the current SNR offsets, into the current bap set, and
// every block's mantbits. Returns the spare bits of the frame (negative: the trial does not fit).
int calcbitalloc(EncoderState& st);

}  // namespace ossra::enc

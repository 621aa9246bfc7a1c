// Quantisation of the mantissas of one block and their packing.
// State: reads tc, lfetc, exps, lfeexps, the baps and the coupling layout; writes mant, lfemant, the code groups.
#pragma once

#include <cstdint>

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Quantises block blk's coefficients into st.mant / st.lfemant by its baps, in the packing order: the
// full-bandwidth channels, the coupling channel right after its first coupled channel, the LFE. 3-, 5- and
// 11-level codes are grouped across the whole block; each group code sits at its first member.
void qntz(EncoderState& st, int blk);

// Codes of bins [startbin, endbin): each coefficient scaled by 2^exponent and quantised by its bap, grouped
// codes collected in the open groups of st; with each code the bits it takes in the frame (widths).
void qntmants(EncoderState& st, const double* coefficients, const int16_t* exponents, const int16_t* baps,
              int16_t* codes, uint8_t* widths, int startbin, int endbin);

// Packs the codes of bins [startbin, endbin), each in the bits qntmants gave it: a group's code is written
// once, at its first member.
void pacmants(EncoderState& st, const int16_t* codes, const uint8_t* widths, const int16_t* baps, int startbin,
              int endbin);

}  // namespace ossra::enc

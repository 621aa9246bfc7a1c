// Exponents: raw magnitude exponents for the strategy decision, the coded exponents with their sharing and
// differential limits, and their 7-bit groups.
// State: reads tc, tci, lfetc, lfetci and the strategies; writes exps, lfeexps, cplabsexp, gainrng, group counts.
#pragma once

#include <cstdint>

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Coefficients per exponent group by strategy (reuse, D15, D25, D45).
inline constexpr int16_t groupsize[4] = {0, 1, 2, 4};

// Magnitude exponents of every coded coefficient, from cosine and sine (feeds the strategy decision).
void calc_chexp(EncoderState& st);

// Exponents of the coded coefficients from the cosine coefficients alone.
void bfpe(EncoderState& st);

// Sharing over reuse blocks, group minima and differences limited to -2..+2, per the chosen strategies.
void dfpe(EncoderState& st);

// Block blk's new exponents into their transmitted 7-bit groups (after the block is quantised).
void format_e(EncoderState& st, int blk);

// Limits each of `count` coefficients to [-1, 0.99999999] in place and gives each its exponent
// (doublings into [0.5, 1), at most `limit`).
void calc_exps(double* coefficients, int16_t* exponents, int count, int limit);

// Group minima of n groups of g exponents from e, their differences to the reference r (at most 15 without
// the coupling flag) limited to -2..+2 by lowering exponents, then expanded back over each group. The
// coupling reference moves in steps of 2 (it is sent halved).
void calc_tentexps(int16_t& r, int16_t* e, int g, int n, bool coupling);

// `count` exponents read every `step` entries from `exponents`, as differences (from `previous` on) mapped
// to 0..4 and grouped three to a 7-bit value, written over the start of the array (`ngroups` groups; the
// last padded with mapped value 0). False when a difference lies outside -2..+2.
bool fmtexps(int previous, int16_t* exponents, int step, int count, int ngroups);

}  // namespace ossra::enc

// Dynamic-range words: one dynrng per block and one compr per frame (dynrng2 and compr2 for the second
// channel of 1+1), following a compression profile and capped by clip limits from the measured peaks.
// State: reads the level analysis, the profiles; writes dynrng, compr (1+1: their twins), mindynrng, gain histories.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// The built-in profiles, selected by comp_type 1-5 (entry 0 is profile 1).
extern const COMP_PL comp_preset[5];

// The frame's words from the block measurements of level_analysis.
void comp_e(EncoderState& st);

// Clip limit: drops at once to the target, recovers by `step` per call after `hold_len` calls without a drop.
void calc_clip_gain(double level, double& limit, int16_t& hold, double margin, double step, int16_t hold_len);

// One smoothing step of the profile's gain (a null profile gives unity gain, capped by the limit).
void calc_drc_gain(double level, const COMP_PL* profile, double limit, double& state, int16_t& hold, double& gain);

// The smallest of rf and the six block peak values, minus 11 dB of amplitude.
double calc_rflev(const double* values, double rf);

// Gain value (log2 of the gain / 8) to the 16-bit dynrng / compr word (A/52 code in the high byte).
int16_t fmt_dynrng(double gain);
int16_t fmt_compr(double gain);

}  // namespace ossra::enc

// Surround 90-degree phase shift or matching delay, optional 3 dB surround attenuation (function 15).
//
// Every slot of the mode leaves 639 samples late: the surrounds through the shifter (an overlap-save FFT
// convolution, two real samples per complex point) or the delay line, every other slot through the delay line.
// State: reads and writes only its own (delay lines, FFT buffer, ph90raminit); the samples are the caller's.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

inline constexpr int kPh90PassSamples = 768;
inline constexpr int kPh90DelaySamples = 639;
inline constexpr double kSurroundAttenuation = 0.707106781;  // -3 dB

// Spectrum of the shifter, interleaved (re, im): entry k-1 multiplies bin k (1..512) of the 1024-point transform.
extern const double ph90firtab[2 * 512];

void ph90_init(EncoderState& st);

// One slot, passes x 768 samples; source and destination may be the same buffer.
void delaychan(const double* src, int src_stride, double* dst, int dst_stride, int passes, double* buf);
void phasechan(EncoderState& st, const double* src, int src_stride, double* dst, int dst_stride, int passes,
               double* buf);
void suratten(const double* src, int src_stride, double* dst, int dst_stride, int passes, double gain);

// Spectrum Z (n complex values, natural order) times the conjugate-symmetric multiplier built from table.
void phs_mult(double* spectrum, const double* table, int n);

OSSRA_SIP phase90(EncoderState& st, OSSRA_SIP sip);

}  // namespace ossra::enc

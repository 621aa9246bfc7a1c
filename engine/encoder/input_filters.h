// Input stage: headroom scaling, DC high-pass, bandwidth and LFE low-pass, channel delay; and the two filter
// primitives the level analysis shares.
// State: reads the caller's slots and the filter switches; writes filtbuf and the filter and delay histories.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Second-order sections, five coefficients each: a1/2, a2, b0, b1/2, b2 of
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]; state per section y1, y2, x1, x2.
extern const double lfecoef[4][5];      // LFE low-pass (about 130 Hz at 48 kHz)
extern const double bwlpfcoef[16][15];  // bandwidth low-pass, row = audbwcod - 3, three sections

// Input scaling (0.49975) with or without the DC high-pass, one block of every coded channel ch from src[ch]
// (every src_stride[ch]-th value) into filtbuf[ch]; the channels' recurrences run side by side.
void hpf(EncoderState& st, const double* const* src, const int* src_stride);
void sclsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain);

// Delay and low-pass of the block of every coded channel, in place on filtbuf.
void lpf(EncoderState& st);

// 380 samples of delay through the slot's ring, in place.
void chan_delay(EncoderState& st, double* buf, int ch);

// Cascade of second-order sections: the first reads src, the others run in place on dst.
void biquad(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
            int sections, int count);

// The same cascade over up to six channels at once (same coefficients, unit strides): channel c reads
// src[c] and writes dst[c] with its own state, two channels to a register (four with avx, which needs the
// processor's AVX); the result is biquad's for each.
void biquad_multi(const double* const* src, double* const* dst, double* const* state, const double* coef, int sections,
                  int channels, int count, bool avx);

// First-order section y[n] = b0 x[n] + b1 x[n-1] - a1 y[n-1]; coef a1, b0, b1; state y1, x1.
void polezero(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
              int count);

}  // namespace ossra::enc

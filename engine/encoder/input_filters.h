// Input stage: headroom scaling, DC high-pass, bandwidth and LFE low-pass, channel delay; and the two filter
// primitives the level analysis shares.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Second-order sections, five coefficients each: a1/2, a2, b0, b1/2, b2 of
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]; state per section y1, y2, x1, x2.
extern const double lfecoef[4][5];       // LFE low-pass (about 130 Hz at 48 kHz)
extern const double bwlpfcoef[16][15];   // bandwidth low-pass, row = audbwcod - 3, three sections

// Input scaling (0.49975) with or without the DC high-pass, one block of coded channel ch into dst.
void hpf(EncoderState& st, const double* src, int src_stride, double* dst, int ch);
void hpfsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain, double coef,
              double* state);
void sclsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain);

// Delay and low-pass of coded channel ch, in place on a 256-sample block.
void lpf(EncoderState& st, double* buf, int ch);

// 380 samples of delay through the slot's ring, in place.
void chan_delay(EncoderState& st, double* buf, int ch);

// Cascade of up to four second-order sections: the first reads src, the others run in place on dst.
void biquad(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
            int sections, int count);

// First-order section y[n] = b0 x[n] + b1 x[n-1] - a1 y[n-1]; coef a1, b0, b1; state y1, x1.
void polezero(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
              int count);

}  // namespace ossra::enc

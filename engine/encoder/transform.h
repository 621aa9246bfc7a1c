// Analysis transforms of one block: the windowed MDCT (tc) and the matching MDST (tci), as one 512-point or,
// with the block-switch flag, two 256-point transforms, each as fold, pre-twiddle, N/4-point FFT and
// post-twiddle. Also the block's gain-range code.
// State: reads filtbuf, blksw and maxpcm; writes tc, tci, lfetc, lfetci, gainrng, delaybuf and delaybufi.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Both transforms of block b of coded channel ch from filtbuf[ch], by its block-switch flag (the LFE always
// takes the long transform).
void transform_block(EncoderState& st, int b, int ch);

// Fold filtbuf with the slot's previous half into fftbuf, for the cosine / the sine transform.
void windc_e(EncoderState& st, int ch);
void winds_e(EncoderState& st, int ch);
void windcsub(const double* block, double* fold, double* delay, const double* window, int n);
void windssub(const double* block, double* fold, double* delay, const double* window, int n);

// Pre-twiddle of fftbuf (the same for both transforms).
void dctsc(EncoderState& st, int blksw);
struct Twiddle;  // one index of zcos and zsin, laid out for the twiddles
void calc_dct(double* buf, const Twiddle* t, int n);
void calc_dct_bs(double* buf, const Twiddle* t, int n);

// One 128-point FFT, or two of 64 points.
void cfft(EncoderState& st, int blksw);

// Post-twiddle into tc[b][ch] / tci[b][ch]; the LFE (ch >= nfchans) keeps seven coefficients in lfetc / lfetci.
void dctsc2(EncoderState& st, int blksw, int b, int ch);
void dstsc2(EncoderState& st, int blksw, int b, int ch);
void calc_dct2(const double* buf, double* out, const Twiddle* t, int n);
void calc_dct2_bs(const double* buf, double* out, const Twiddle* t, int n);
void calc_dst2(const double* buf, double* out, const Twiddle* t, int n);
void calc_dst2_bs(const double* buf, double* out, const Twiddle* t, int n);

// gainrng[b][ch] from the block's peak: 0 for peaks >= 0.25 up to 3 below 0.0625.
void calcgainrng(EncoderState& st, int b, int ch);

}  // namespace ossra::enc

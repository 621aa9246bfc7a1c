#include "engine/encoder/transform.h"

#include "engine/common/fixed_point.h"
#include "engine/common/transform_tables.h"
#include "engine/encoder/fft.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

using common::bitrevary;
using common::zcos1;
using common::zcos2;
using common::zsin1;
using common::zsin2;

void transform_block(EncoderState& st, int b, int ch)
{
    const int blksw = ch < st.nfchans ? st.blksw[b][ch] : 0;
    windc_e(st, ch);
    dctsc(st, blksw);
    cfft(st, blksw);
    dctsc2(st, blksw, b, ch);
    winds_e(st, ch);
    dctsc(st, blksw);
    cfft(st, blksw);
    dstsc2(st, blksw, b, ch);
}

void windc_e(EncoderState& st, int ch)
{
    windcsub(st.filtbuf[ch], st.fftbuf, st.delaybuf[chantab[st.acmod][ch]], common::window, kBlockSamples);
}

void winds_e(EncoderState& st, int ch)
{
    windssub(st.filtbuf[ch], st.fftbuf, st.delaybufi[chantab[st.acmod][ch]], common::window, kBlockSamples);
}

// x: the new block; w: the rising half window; D: this slot's folded half of the previous block, replaced by
// the new block's; F: the folded input of the FFT.
void windcsub(const double* x, double* F, double* D, const double* w, int n)
{
    const int q = n / 4;  // 64
    for (int i = 0; i < q; ++i) {
        F[128 + 2 * i] = x[2 * i] * w[255 - 2 * i] + x[255 - 2 * i] * w[2 * i];
        F[129 + 2 * i] = D[64 + i];
        D[64 + i] = -x[2 * i] * w[2 * i] + x[255 - 2 * i] * w[255 - 2 * i];
        F[127 - 2 * i] = x[2 * i + 1] * w[254 - 2 * i] + x[254 - 2 * i] * w[2 * i + 1];
        F[126 - 2 * i] = D[63 - i];
        D[63 - i] = -x[2 * i + 1] * w[2 * i + 1] + x[254 - 2 * i] * w[254 - 2 * i];
    }
}

void windssub(const double* x, double* F, double* D, const double* w, int n)
{
    const int q = n / 4;
    for (int i = 0; i < q; ++i) {
        F[128 + 2 * i] = D[64 + i];
        F[129 + 2 * i] = x[2 * i] * w[255 - 2 * i] - x[255 - 2 * i] * w[2 * i];
        D[64 + i] = x[2 * i] * w[2 * i] + x[255 - 2 * i] * w[255 - 2 * i];
        F[127 - 2 * i] = D[63 - i];
        F[126 - 2 * i] = x[2 * i + 1] * w[254 - 2 * i] - x[254 - 2 * i] * w[2 * i + 1];
        D[63 - i] = x[2 * i + 1] * w[2 * i + 1] + x[254 - 2 * i] * w[254 - 2 * i];
    }
}

void dctsc(EncoderState& st, int blksw)
{
    if (blksw)
        calc_dct_bs(st.fftbuf, zcos2, zsin2, 64);
    else
        calc_dct(st.fftbuf, zcos1, zsin1, 128);
}

void calc_dct(double* buf, const double* zcos, const double* zsin, int n)
{
    for (int i = 0; i < n; ++i) {
        const double re = buf[2 * i], im = buf[2 * i + 1];
        buf[2 * i] = -re * zcos[i] + im * zsin[i];
        buf[2 * i + 1] = im * zcos[i] + re * zsin[i];
    }
}

// Two interleaved short transforms: element i and element n + i exchange their imaginary parts.
void calc_dct_bs(double* buf, const double* zcos, const double* zsin, int n)
{
    for (int i = 0; i < n; ++i) {
        double* a = buf + 2 * i;
        double* b = buf + 2 * (n + i);
        const double ar = a[0], ai = a[1], br = b[0], bi = b[1];
        const double c = zcos[i], s = zsin[i];
        a[0] = -ar * c + bi * s;
        a[1] = bi * c + ar * s;
        b[0] = -br * c + ai * s;
        b[1] = ai * c + br * s;
    }
}

void cfft(EncoderState& st, int blksw)
{
    if (blksw) {
        fft_nr(st.fftbuf, 64);
        fft_nr(st.fftbuf + 2 * 64, 64);
    } else {
        fft_nr(st.fftbuf, 128);
    }
}

namespace {

// Where the post-twiddle of coded channel ch goes: its tc / tci row, or the LFE's work row.
double* coef_row(EncoderState& st, double (&rows)[kBlocks][kMaxFbw][256], int b, int ch)
{
    return ch < st.nfchans ? rows[b][ch] : st.tc_buf;
}

void keep_lfe(EncoderState& st, double* lfe_row, int ch)
{
    if (ch < st.nfchans) return;
    for (int k = 0; k < kLfeBins; ++k) lfe_row[k] = st.tc_buf[k];
}

}  // namespace

void dctsc2(EncoderState& st, int blksw, int b, int ch)
{
    double* out = coef_row(st, st.tc, b, ch);
    if (blksw)
        calc_dct2_bs(st.fftbuf, out, zcos2, zsin2, 64);
    else
        calc_dct2(st.fftbuf, out, zcos1, zsin1, 128);
    keep_lfe(st, st.lfetc[b], ch);
}

void dstsc2(EncoderState& st, int blksw, int b, int ch)
{
    double* out = coef_row(st, st.tci, b, ch);
    if (blksw)
        calc_dst2_bs(st.fftbuf, out, zcos2, zsin2, 64);
    else
        calc_dst2(st.fftbuf, out, zcos1, zsin1, 128);
    keep_lfe(st, st.lfetci[b], ch);
}

void calc_dct2(const double* buf, double* out, const double* zcos, const double* zsin, int n)
{
    for (int i = 0; i < n; ++i) {
        const double* z = buf + 2 * bitrevary[i];
        out[2 * i] = -z[0] * zsin[i] + z[1] * zcos[i];
        out[255 - 2 * i] = z[1] * zsin[i] + z[0] * zcos[i];
    }
}

void calc_dst2(const double* buf, double* out, const double* zcos, const double* zsin, int n)
{
    for (int i = 0; i < n; ++i) {
        const double* z = buf + 2 * bitrevary[i];
        out[2 * i] = z[0] * zsin[i] - z[1] * zcos[i];
        out[255 - 2 * i] = z[0] * zcos[i] + z[1] * zsin[i];
    }
}

// The 6-bit reversal of the 64-point FFTs is the even half of the 7-bit table.
void calc_dct2_bs(const double* buf, double* out, const double* zcos, const double* zsin, int n)
{
    for (int i = 0; i < n; ++i) {
        const double* z1 = buf + 2 * bitrevary[2 * i];
        const double* z2 = z1 + 2 * n;
        const double c = zcos[i], s = zsin[i];
        out[4 * i] = -z1[0] * s + z1[1] * c;
        out[255 - 4 * i] = z2[1] * s + z2[0] * c;
        out[4 * i + 1] = -z2[0] * s + z2[1] * c;
        out[254 - 4 * i] = z1[1] * s + z1[0] * c;
    }
}

void calc_dst2_bs(const double* buf, double* out, const double* zcos, const double* zsin, int n)
{
    for (int i = 0; i < n; ++i) {
        const double* z1 = buf + 2 * bitrevary[2 * i];
        const double* z2 = z1 + 2 * n;
        const double c = zcos[i], s = zsin[i];
        out[4 * i] = z1[0] * s - z1[1] * c;
        out[255 - 4 * i] = z2[0] * c + z2[1] * s;
        out[4 * i + 1] = z2[0] * s - z2[1] * c;
        out[254 - 4 * i] = z1[0] * c + z1[1] * s;
    }
}

void calcgainrng(EncoderState& st, int b, int ch)
{
    const int n = common::DSPnorm(st.maxpcm[b][ch], 4);
    st.gainrng[b][ch] = static_cast<int16_t>(n > 1 ? n - 1 : 0);
}

}  // namespace ossra::enc

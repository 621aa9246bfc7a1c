#include "engine/encoder/transform.h"

#include "engine/common/fixed_point.h"
#include "engine/common/transform_tables.h"
#include "engine/encoder/fft.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

using common::bitrevary;
using common::Lanes;
using common::load2;
using common::store2;
using common::zcos1;
using common::zcos2;
using common::zsin1;
using common::zsin2;

namespace {

// The lanes of a register swapped or each repeated. Every product and sum below is the one the scalar
// formula writes, lane by lane.
Lanes swap2(Lanes v) { return __builtin_shufflevector(v, v, 1, 0); }

Lanes low2(Lanes v) { return __builtin_shufflevector(v, v, 0, 0); }

Lanes high2(Lanes v) { return __builtin_shufflevector(v, v, 1, 1); }

}  // namespace

// The twiddles c = zcos[i], s = zsin[i] as the register pairs each twiddle multiplies by.
struct Twiddle {
    Lanes pre_z, pre_swapped;  // (re, im) := (-re c + im s, im c + re s)
    Lanes cos_z, cos_swapped;  // cosine: (-re s + im c, im s + re c)
    Lanes sin_re, sin_im;      // sine: (re s - im c, re c + im s)
};

namespace {

template <int N>
struct TwiddleTable {
    Twiddle t[N];
};

template <int N>
TwiddleTable<N> twiddles(const double* zcos, const double* zsin) {
    TwiddleTable<N> table;
    for (int i = 0; i < N; ++i) {
        const double c = zcos[i], s = zsin[i];
        table.t[i] = {Lanes{-c, c}, Lanes{s, s}, Lanes{-s, s}, Lanes{c, c}, Lanes{s, c}, Lanes{-c, s}};
    }
    return table;
}

const TwiddleTable<128> kLong = twiddles<128>(zcos1, zsin1);
const TwiddleTable<64> kShort = twiddles<64>(zcos2, zsin2);
const Twiddle* const kLongTwiddles = kLong.t;
const Twiddle* const kShortTwiddles = kShort.t;

// Lane 0 goes to the even, lane 1 to the mirrored position of the post-twiddles.
Lanes pre_twiddle(Lanes z, const Twiddle& t) { return z * t.pre_z + swap2(z) * t.pre_swapped; }

Lanes cosine_twiddle(Lanes z, const Twiddle& t) { return z * t.cos_z + swap2(z) * t.cos_swapped; }

Lanes sine_twiddle(Lanes z, const Twiddle& t) { return low2(z) * t.sin_re + high2(z) * t.sin_im; }

}  // namespace

void transform_block(EncoderState& st, int b, int ch) {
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

void windc_e(EncoderState& st, int ch) {
    windcsub(st.filtbuf[ch], st.fftbuf, st.delaybuf[chantab[st.acmod][ch]], common::window, kBlockSamples);
}

void winds_e(EncoderState& st, int ch) {
    windssub(st.filtbuf[ch], st.fftbuf, st.delaybufi[chantab[st.acmod][ch]], common::window, kBlockSamples);
}

// x: the new block; w: the rising half window; D: this slot's folded half of the previous block, replaced by
// the new block's; F: the folded input of the FFT. Lane 0 serves sample 2i, lane 1 sample 2i + 1.
void windcsub(const double* x, double* F, double* D, const double* w, int n) {
    const int q = n / 4;  // 64
    for (int i = 0; i < q; ++i) {
        const Lanes a = load2(x + 2 * i);                // x[2i], x[2i+1]
        const Lanes b = swap2(load2(x + 254 - 2 * i));   // x[255-2i], x[254-2i]
        const Lanes wa = swap2(load2(w + 254 - 2 * i));  // w[255-2i], w[254-2i]
        const Lanes wb = load2(w + 2 * i);               // w[2i], w[2i+1]
        const Lanes f = a * wa + b * wb;                 // F[128+2i], F[127-2i]
        const Lanes d = -a * wb + b * wa;                // D[64+i], D[63-i]
        store2(F + 128 + 2 * i, Lanes{f[0], D[64 + i]});
        store2(F + 126 - 2 * i, Lanes{D[63 - i], f[1]});
        D[64 + i] = d[0];
        D[63 - i] = d[1];
    }
}

void windssub(const double* x, double* F, double* D, const double* w, int n) {
    const int q = n / 4;
    for (int i = 0; i < q; ++i) {
        const Lanes a = load2(x + 2 * i);
        const Lanes b = swap2(load2(x + 254 - 2 * i));
        const Lanes wa = swap2(load2(w + 254 - 2 * i));
        const Lanes wb = load2(w + 2 * i);
        const Lanes f = a * wa - b * wb;  // F[129+2i], F[126-2i]
        const Lanes d = a * wb + b * wa;  // D[64+i], D[63-i]
        store2(F + 128 + 2 * i, Lanes{D[64 + i], f[0]});
        store2(F + 126 - 2 * i, Lanes{f[1], D[63 - i]});
        D[64 + i] = d[0];
        D[63 - i] = d[1];
    }
}

void dctsc(EncoderState& st, int blksw) {
    if (blksw)
        calc_dct_bs(st.fftbuf, kShortTwiddles, 64);
    else
        calc_dct(st.fftbuf, kLongTwiddles, 128);
}

void calc_dct(double* buf, const Twiddle* t, int n) {
    for (int i = 0; i < n; ++i) store2(buf + 2 * i, pre_twiddle(load2(buf + 2 * i), t[i]));
}

// Two interleaved short transforms: element i and element n + i exchange their imaginary parts.
void calc_dct_bs(double* buf, const Twiddle* t, int n) {
    for (int i = 0; i < n; ++i) {
        double* a = buf + 2 * i;
        double* b = buf + 2 * (n + i);
        const Lanes av = load2(a), bv = load2(b);
        store2(a, pre_twiddle(__builtin_shufflevector(av, bv, 0, 3), t[i]));
        store2(b, pre_twiddle(__builtin_shufflevector(bv, av, 0, 3), t[i]));
    }
}

void cfft(EncoderState& st, int blksw) {
    const auto fft = st.avx ? fft_nr_avx : fft_nr;
    if (blksw) {
        fft(st.fftbuf, 64);
        fft(st.fftbuf + 2 * 64, 64);
    } else {
        fft(st.fftbuf, 128);
    }
}

namespace {

// Where the post-twiddle of coded channel ch goes: its tc / tci row, or the LFE's work row.
double* coef_row(EncoderState& st, double (&rows)[kBlocks][kMaxFbw][256], int b, int ch) {
    return ch < st.nfchans ? rows[b][ch] : st.tc_buf;
}

void keep_lfe(EncoderState& st, double* lfe_row, int ch) {
    if (ch < st.nfchans) return;
    for (int k = 0; k < kLfeBins; ++k) lfe_row[k] = st.tc_buf[k];
}

}  // namespace

void dctsc2(EncoderState& st, int blksw, int b, int ch) {
    double* out = coef_row(st, st.tc, b, ch);
    if (blksw)
        calc_dct2_bs(st.fftbuf, out, kShortTwiddles, 64);
    else
        calc_dct2(st.fftbuf, out, kLongTwiddles, 128);
    keep_lfe(st, st.lfetc[b], ch);
}

void dstsc2(EncoderState& st, int blksw, int b, int ch) {
    double* out = coef_row(st, st.tci, b, ch);
    if (blksw)
        calc_dst2_bs(st.fftbuf, out, kShortTwiddles, 64);
    else
        calc_dst2(st.fftbuf, out, kLongTwiddles, 128);
    keep_lfe(st, st.lfetci[b], ch);
}

namespace {

// A post-twiddle over the FFT output read in bit-reversed order: long (128 points) or short (two 64-point
// arrays; their 6-bit reversal is the even half of the 7-bit table).
template <Lanes (*Post)(Lanes, const Twiddle&)>
void post_long(const double* buf, double* out, const Twiddle* t, int n) {
    for (int i = 0; i < n; ++i) {
        const Lanes r = Post(load2(buf + 2 * bitrevary[i]), t[i]);
        out[2 * i] = r[0];
        out[255 - 2 * i] = r[1];
    }
}

template <Lanes (*Post)(Lanes, const Twiddle&)>
void post_short(const double* buf, double* out, const Twiddle* t, int n) {
    for (int i = 0; i < n; ++i) {
        const double* z1 = buf + 2 * bitrevary[2 * i];
        const Lanes r1 = Post(load2(z1), t[i]);
        const Lanes r2 = Post(load2(z1 + 2 * n), t[i]);
        out[4 * i] = r1[0];
        out[254 - 4 * i] = r1[1];
        out[4 * i + 1] = r2[0];
        out[255 - 4 * i] = r2[1];
    }
}

}  // namespace

void calc_dct2(const double* buf, double* out, const Twiddle* t, int n) { post_long<cosine_twiddle>(buf, out, t, n); }

void calc_dst2(const double* buf, double* out, const Twiddle* t, int n) { post_long<sine_twiddle>(buf, out, t, n); }

void calc_dct2_bs(const double* buf, double* out, const Twiddle* t, int n) {
    post_short<cosine_twiddle>(buf, out, t, n);
}

void calc_dst2_bs(const double* buf, double* out, const Twiddle* t, int n) { post_short<sine_twiddle>(buf, out, t, n); }

void calcgainrng(EncoderState& st, int b, int ch) {
    const int n = common::DSPnorm(st.maxpcm[b][ch], 4);
    st.gainrng[b][ch] = static_cast<int16_t>(n > 1 ? n - 1 : 0);
}

}  // namespace ossra::enc

// The inverse transform's kernels for a register of W doubles: W independent transforms side by side, one in
// each lane (W = 2: every x86-64 machine; W = 4: AVX, inverse_transform_avx.cpp). Every lane does exactly the
// operations of one transform, in the same order, so both builds give the same bits. Everything but the
// twiddle table stays local to the file that includes it.
#pragma once

#include "engine/common/lanes.h"
#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

// e^(+j pi k / half) for k < half, each stage of half 4 to 64 in a run of its own from index half - 4; and
// the cubes e^(+j 3 pi k / half) for the radix-4 passes.
struct Twiddles {
    double c[124], s[124], c3[124], s3[124];
    Twiddles();
};
extern const Twiddles kTwiddles;  // in inverse_transform.cpp

namespace avx {
// long_blocks<4>, in inverse_transform_avx.cpp: call it only where the processor has AVX.
void long_blocks(double* const* tcs);
}  // namespace avx

namespace {

using common::LanesOf;

// The multiply-free first two stages (twiddles 1 and j) of an inverse FFT on four points.
template <class V>
inline void first_stages(V* re, V* im, const V x0r, const V x0i, const V x1r, const V x1i, const V x2r, const V x2i,
                         const V x3r, const V x3i) {
    const V r0 = x0r + x1r, i0 = x0i + x1i, r1 = x0r - x1r, i1 = x0i - x1i;
    const V r2 = x2r + x3r, i2 = x2i + x3i, r3 = x2r - x3r, i3 = x2i - x3i;
    re[0] = r0 + r2;
    im[0] = i0 + i2;
    re[2] = r0 - r2;
    im[2] = i0 - i2;
    re[1] = r1 - i3;
    im[1] = i1 + r3;
    re[3] = r1 + i3;
    im[3] = i1 - r3;
}

// The middle stages of an inverse FFT of n = 64 or 128 points after the first two: pairs of stages as one
// radix-4 pass (sizes 8 and 16, 32 and 64). Returns the half size of the stage still to do (64 for n = 128,
// none left for n = 64).
template <class V>
int middle_stages(V* re, V* im, int n) {
    const Twiddles& tw = kTwiddles;
    int half = 4;
    for (; 4 * half <= n; half *= 4) {
        // With w = e^(+j pi k / (2 half)): the inputs at k + half, k + 2 half, k + 3 half take w^2, w and w^3.
        const double* w2r = tw.c + half - 4;
        const double* w2i = tw.s + half - 4;
        const double* w1r = tw.c + 2 * half - 4;
        const double* w1i = tw.s + 2 * half - 4;
        const double* w3r = tw.c3 + 2 * half - 4;
        const double* w3i = tw.s3 + 2 * half - 4;
        for (int start = 0; start < n; start += 4 * half) {
            V* r = re + start;
            V* i = im + start;
            for (int k = 0; k < half; ++k) {
                const int k1 = k + half, k2 = k + 2 * half, k3 = k + 3 * half;
                const V pr = r[k1] * w2r[k] - i[k1] * w2i[k], pi = r[k1] * w2i[k] + i[k1] * w2r[k];
                const V qr = r[k2] * w1r[k] - i[k2] * w1i[k], qi = r[k2] * w1i[k] + i[k2] * w1r[k];
                const V sr = r[k3] * w3r[k] - i[k3] * w3i[k], si = r[k3] * w3i[k] + i[k3] * w3r[k];
                const V a0r = r[k] + pr, a0i = i[k] + pi, a1r = r[k] - pr, a1i = i[k] - pi;
                const V ur = qr + sr, ui = qi + si, vr = qr - sr, vi = qi - si;  // v is then times j
                r[k] = a0r + ur;
                i[k] = a0i + ui;
                r[k2] = a0r - ur;
                i[k2] = a0i - ui;
                r[k1] = a1r - vi;
                i[k1] = a1i + vr;
                r[k3] = a1r + vi;
                i[k3] = a1i - vr;
            }
        }
    }
    return 2 * half == n ? half : 0;
}

// 512-sample blocks of W channels, one to a lane (tcs may repeat a scratch row where there are fewer): the
// pre-multiply feeds the FFT's first stages directly in bit-reversed order, and the post-multiply follows its
// last stage.
template <int W>
void long_blocks(double* const* tcs) {
    using V = LanesOf<W>;
    using common::bitrevary;
    using common::zcos1;
    using common::zsin1;
    V re[128], im[128];
    for (int g = 0; g < 128; g += 4) {
        V zr[4], zi[4];
        for (int t = 0; t < 4; ++t) {
            const int k = bitrevary[g + t];
            V xr, xi;
            for (int l = 0; l < W; ++l) {
                xr[l] = tcs[l][255 - 2 * k];
                xi[l] = tcs[l][2 * k];
            }
            zr[t] = xr * zcos1[k] - xi * zsin1[k];
            zi[t] = xr * zsin1[k] + xi * zcos1[k];
        }
        first_stages(re + g, im + g, zr[0], zi[0], zr[1], zi[1], zr[2], zi[2], zr[3], zi[3]);
    }
    const int half = middle_stages(re, im, 128);
    const double* wr = kTwiddles.c + half - 4;
    const double* wi = kTwiddles.s + half - 4;
    const auto post = [&](int n, V r, V i) {
        const V yr = r * zcos1[n] - i * zsin1[n];
        const V yi = r * zsin1[n] + i * zcos1[n];
        for (int l = 0; l < W; ++l) {
            tcs[l][n] = yr[l];
            tcs[l][128 + n] = yi[l];
        }
    };
    for (int k = 0; k < half; ++k) {
        const V tr = re[k + half] * wr[k] - im[k + half] * wi[k];
        const V ti = re[k + half] * wi[k] + im[k + half] * wr[k];
        post(k, re[k] + tr, im[k] + ti);
        post(k + half, re[k] - tr, im[k] - ti);
    }
}

}  // namespace
}  // namespace ossra::dec

// Inverse transform of a channel's 256 coefficients: pre-multiply, complex inverse FFT, post-multiply. The
// output is left in the mixing layout that the window expects whatever the block length: tc[0..127] the real
// and tc[128..255] the imaginary post-multiply values of a 512-sample block; a pair of 256-sample blocks is
// placed so that the same windowing de-interleaves it (first transform's real values in 0..63, second's in
// 64..127, second's imaginary values in 128..191, first's in 192..255).
//
// Two independent transforms run side by side in the two lanes of a vector: two channels' 512-sample blocks,
// or the two 256-sample blocks of one channel.
#include <cmath>

#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

using Pair = double __attribute__((vector_size(16)));

// e^(+j pi k / half) for k < half, each stage of half 4 to 64 in a run of its own from index half - 4; and
// the cubes e^(+j 3 pi k / half) for the radix-4 passes.
struct Twiddles {
    double c[124], s[124], c3[124], s3[124];
    Twiddles() {
        for (int half = 4; half <= 64; half *= 2) {
            for (int k = 0; k < half; ++k) {
                c[half - 4 + k] = std::cos(M_PI * k / half);
                s[half - 4 + k] = std::sin(M_PI * k / half);
                c3[half - 4 + k] = std::cos(3 * M_PI * k / half);
                s3[half - 4 + k] = std::sin(3 * M_PI * k / half);
            }
        }
    }
};

const Twiddles kTwiddles;

// The multiply-free first two stages (twiddles 1 and j) of an inverse FFT on four points.
void first_stages(Pair* re, Pair* im, const Pair x0r, const Pair x0i, const Pair x1r, const Pair x1i, const Pair x2r,
                  const Pair x2i, const Pair x3r, const Pair x3i) {
    const Pair r0 = x0r + x1r, i0 = x0i + x1i, r1 = x0r - x1r, i1 = x0i - x1i;
    const Pair r2 = x2r + x3r, i2 = x2i + x3i, r3 = x2r - x3r, i3 = x2i - x3i;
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
int middle_stages(Pair* re, Pair* im, int n) {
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
            Pair* r = re + start;
            Pair* i = im + start;
            for (int k = 0; k < half; ++k) {
                const int k1 = k + half, k2 = k + 2 * half, k3 = k + 3 * half;
                const Pair pr = r[k1] * w2r[k] - i[k1] * w2i[k], pi = r[k1] * w2i[k] + i[k1] * w2r[k];
                const Pair qr = r[k2] * w1r[k] - i[k2] * w1i[k], qi = r[k2] * w1i[k] + i[k2] * w1r[k];
                const Pair sr = r[k3] * w3r[k] - i[k3] * w3i[k], si = r[k3] * w3i[k] + i[k3] * w3r[k];
                const Pair a0r = r[k] + pr, a0i = i[k] + pi, a1r = r[k] - pr, a1i = i[k] - pi;
                const Pair ur = qr + sr, ui = qi + si, vr = qr - sr, vi = qi - si;  // v is then times j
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

// 512-sample blocks of two channels (b may be a scratch copy when there is only one): the pre-multiply feeds
// the FFT's first stages directly in bit-reversed order, and the post-multiply follows its last stage.
void long_blocks(double* a, double* b) {
    Pair re[128], im[128];
    for (int g = 0; g < 128; g += 4) {
        Pair zr[4], zi[4];
        for (int t = 0; t < 4; ++t) {
            const int k = bitrevary[g + t];
            const Pair xr = {a[255 - 2 * k], b[255 - 2 * k]};
            const Pair xi = {a[2 * k], b[2 * k]};
            zr[t] = xr * zcos1[k] - xi * zsin1[k];
            zi[t] = xr * zsin1[k] + xi * zcos1[k];
        }
        first_stages(re + g, im + g, zr[0], zi[0], zr[1], zi[1], zr[2], zi[2], zr[3], zi[3]);
    }
    const int half = middle_stages(re, im, 128);
    const double* wr = kTwiddles.c + half - 4;
    const double* wi = kTwiddles.s + half - 4;
    const auto post = [&](int n, Pair r, Pair i) {
        const Pair yr = r * zcos1[n] - i * zsin1[n];
        const Pair yi = r * zsin1[n] + i * zcos1[n];
        a[n] = yr[0];
        b[n] = yr[1];
        a[128 + n] = yi[0];
        b[128 + n] = yi[1];
    };
    for (int k = 0; k < half; ++k) {
        const Pair tr = re[k + half] * wr[k] - im[k + half] * wi[k];
        const Pair ti = re[k + half] * wi[k] + im[k + half] * wr[k];
        post(k, re[k] + tr, im[k] + ti);
        post(k + half, re[k] - tr, im[k] - ti);
    }
}

// The two 256-sample blocks of one channel: even coefficients in lane 0, odd in lane 1.
void short_blocks(double* tc) {
    Pair re[64], im[64];
    for (int g = 0; g < 64; g += 4) {
        Pair zr[4], zi[4];
        for (int t = 0; t < 4; ++t) {
            const int k = bitrevary[2 * (g + t)];  // 6-bit reversal
            const Pair xr = {tc[254 - 4 * k], tc[255 - 4 * k]};
            const Pair xi = {tc[4 * k], tc[4 * k + 1]};
            zr[t] = xr * zcos2[k] - xi * zsin2[k];
            zi[t] = xr * zsin2[k] + xi * zcos2[k];
        }
        first_stages(re + g, im + g, zr[0], zi[0], zr[1], zi[1], zr[2], zi[2], zr[3], zi[3]);
    }
    middle_stages(re, im, 64);
    for (int n = 0; n < 64; ++n) {
        const Pair yr = re[n] * zcos2[n] - im[n] * zsin2[n];
        const Pair yi = re[n] * zsin2[n] + im[n] * zcos2[n];
        tc[n] = yr[0];
        tc[64 + n] = yr[1];
        tc[128 + n] = yi[1];
        tc[192 + n] = yi[0];
    }
}

}  // namespace

void inverse_transform(double* tc, int blksw) {
    if (blksw) {
        short_blocks(tc);
    } else {
        double unused[kCoefs] = {};
        long_blocks(tc, unused);
    }
}

void inverse_transform_pair(double* a, double* b) { long_blocks(a, b); }

}  // namespace ossra::dec

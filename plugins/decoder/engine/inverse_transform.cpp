// Inverse transform of one channel's 256 coefficients: pre-multiply, complex inverse FFT, post-multiply. The
// output is left in the mixing layout that the window expects whatever the block length: tc[0..127] the real
// and tc[128..255] the imaginary post-multiply values of a 512-sample block; a pair of 256-sample blocks is
// placed so that the same windowing de-interleaves it (first transform's real values in 0..63, second's in
// 64..127, second's imaginary values in 128..191, first's in 192..255).
#include <cmath>

#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

// e^(+j 2 pi k / size) for k < size / 2, each stage of size 8 to 128 in a run of its own from index
// size / 2 - 4.
struct Twiddles {
    double c[124], s[124];
    Twiddles()
    {
        for (int half = 4; half <= 64; half *= 2) {
            for (int k = 0; k < half; ++k) {
                c[half - 4 + k] = std::cos(M_PI * k / half);
                s[half - 4 + k] = std::sin(M_PI * k / half);
            }
        }
    }
};

const Twiddles& twiddles()
{
    static const Twiddles t;
    return t;
}

// In-place inverse FFT (positive exponent, no scaling) of n = 64 or 128 points given in bit-reversed order.
void cifft(double* re, double* im, int n)
{
    // The first two stages need no multiplications (twiddles 1 and j).
    for (int a = 0; a < n; a += 4) {
        const double r0 = re[a] + re[a + 1], i0 = im[a] + im[a + 1];
        const double r1 = re[a] - re[a + 1], i1 = im[a] - im[a + 1];
        const double r2 = re[a + 2] + re[a + 3], i2 = im[a + 2] + im[a + 3];
        const double r3 = re[a + 2] - re[a + 3], i3 = im[a + 2] - im[a + 3];
        re[a] = r0 + r2;
        im[a] = i0 + i2;
        re[a + 2] = r0 - r2;
        im[a + 2] = i0 - i2;
        re[a + 1] = r1 - i3;
        im[a + 1] = i1 + r3;
        re[a + 3] = r1 + i3;
        im[a + 3] = i1 - r3;
    }
    // Then pairs of stages as one radix-4 pass (sizes 8 and 16, 32 and 64), and a last radix-2 stage for 128.
    const Twiddles& tw = twiddles();
    int half = 4;
    for (; 4 * half <= n; half *= 4) {
        const double* w1r = tw.c + half - 4;  // e^(+j pi k / half)
        const double* w1i = tw.s + half - 4;
        const double* w2r = tw.c + 2 * half - 4;  // e^(+j pi k / (2 half))
        const double* w2i = tw.s + 2 * half - 4;
        for (int start = 0; start < n; start += 4 * half) {
            double* __restrict r = re + start;
            double* __restrict i = im + start;
            for (int j = 0; j < half; ++j) {
                const int j1 = j + half, j2 = j + 2 * half, j3 = j + 3 * half;
                const double t1r = r[j1] * w1r[j] - i[j1] * w1i[j], t1i = r[j1] * w1i[j] + i[j1] * w1r[j];
                const double t3r = r[j3] * w1r[j] - i[j3] * w1i[j], t3i = r[j3] * w1i[j] + i[j3] * w1r[j];
                const double a0r = r[j] + t1r, a0i = i[j] + t1i, a1r = r[j] - t1r, a1i = i[j] - t1i;
                const double a2r = r[j2] + t3r, a2i = i[j2] + t3i, a3r = r[j2] - t3r, a3i = i[j2] - t3i;
                const double ur = a2r * w2r[j] - a2i * w2i[j], ui = a2r * w2i[j] + a2i * w2r[j];
                const double vr = a3r * w2r[j] - a3i * w2i[j], vi = a3r * w2i[j] + a3i * w2r[j];  // then times j
                r[j] = a0r + ur;
                i[j] = a0i + ui;
                r[j2] = a0r - ur;
                i[j2] = a0i - ui;
                r[j1] = a1r - vi;
                i[j1] = a1i + vr;
                r[j3] = a1r + vi;
                i[j3] = a1i - vr;
            }
        }
    }
    if (2 * half == n) {
        const double* wr = tw.c + half - 4;
        const double* wi = tw.s + half - 4;
        double* __restrict ar = re;
        double* __restrict ai = im;
        double* __restrict br = re + half;
        double* __restrict bi = im + half;
        for (int j = 0; j < half; ++j) {
            const double tr = br[j] * wr[j] - bi[j] * wi[j];
            const double ti = br[j] * wi[j] + bi[j] * wr[j];
            br[j] = ar[j] - tr;
            bi[j] = ai[j] - ti;
            ar[j] += tr;
            ai[j] += ti;
        }
    }
}

void long_block(double* tc)
{
    double re[128], im[128];
    for (int k = 0; k < 128; ++k) {
        const double xr = tc[255 - 2 * k];
        const double xi = tc[2 * k];
        const int r = bitrevary[k];
        re[r] = xr * zcos1[k] - xi * zsin1[k];
        im[r] = xr * zsin1[k] + xi * zcos1[k];
    }
    cifft(re, im, 128);
    for (int n = 0; n < 128; ++n) {
        tc[n] = re[n] * zcos1[n] - im[n] * zsin1[n];
        tc[128 + n] = re[n] * zsin1[n] + im[n] * zcos1[n];
    }
}

void short_blocks(double* tc)
{
    double re1[64], im1[64], re2[64], im2[64];
    for (int k = 0; k < 64; ++k) {
        const int r = bitrevary[2 * k];  // 6-bit reversal
        const double c = zcos2[k], s = zsin2[k];
        double xr = tc[254 - 4 * k], xi = tc[4 * k];
        re1[r] = xr * c - xi * s;
        im1[r] = xr * s + xi * c;
        xr = tc[255 - 4 * k];
        xi = tc[4 * k + 1];
        re2[r] = xr * c - xi * s;
        im2[r] = xr * s + xi * c;
    }
    cifft(re1, im1, 64);
    cifft(re2, im2, 64);
    for (int n = 0; n < 64; ++n) {
        const double c = zcos2[n], s = zsin2[n];
        tc[n] = re1[n] * c - im1[n] * s;
        tc[192 + n] = re1[n] * s + im1[n] * c;
        tc[64 + n] = re2[n] * c - im2[n] * s;
        tc[128 + n] = re2[n] * s + im2[n] * c;
    }
}

}  // namespace

void inverse_transform(double* tc, int blksw)
{
    if (blksw) short_blocks(tc);
    else long_block(tc);
}

}  // namespace ossra::dec

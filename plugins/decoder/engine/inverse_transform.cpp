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

struct Twiddles {
    double c[64], s[64];  // e^(+j 2 pi k / 128)
    Twiddles()
    {
        for (int k = 0; k < 64; ++k) {
            c[k] = std::cos(2.0 * M_PI * k / 128.0);
            s[k] = std::sin(2.0 * M_PI * k / 128.0);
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
    const Twiddles& tw = twiddles();
    for (int size = 2; size <= n; size *= 2) {
        const int half = size / 2;
        const int step = 128 / size;
        for (int j = 0; j < half; ++j) {
            const double wr = tw.c[j * step];
            const double wi = tw.s[j * step];
            for (int a = j; a < n; a += size) {
                const int b = a + half;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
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

// Inverse transform of a channel's 256 coefficients: pre-multiply, complex inverse FFT, post-multiply. The
// output is left in the mixing layout that the window expects whatever the block length: tc[0..127] the real
// and tc[128..255] the imaginary post-multiply values of a 512-sample block; a pair of 256-sample blocks is
// placed so that the same windowing de-interleaves it (first transform's real values in 0..63, second's in
// 64..127, second's imaginary values in 128..191, first's in 192..255).
//
// Independent transforms run side by side in the lanes of a vector: the 512-sample blocks of two channels
// (four with AVX), or the two 256-sample blocks of one channel.
#include <cmath>

#include "plugins/decoder/engine/inverse_transform_kernels.h"

namespace ossra::dec {

using namespace ossra::common;

Twiddles::Twiddles() {
    for (int half = 4; half <= 64; half *= 2) {
        for (int k = 0; k < half; ++k) {
            c[half - 4 + k] = std::cos(M_PI * k / half);
            s[half - 4 + k] = std::sin(M_PI * k / half);
            c3[half - 4 + k] = std::cos(3 * M_PI * k / half);
            s3[half - 4 + k] = std::sin(3 * M_PI * k / half);
        }
    }
}

const Twiddles kTwiddles;

namespace {

using Pair = LanesOf<2>;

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

void inverse_transforms(double* const* tcs, const int* blksw, int count, bool avx) {
    double scratch[kCoefs] = {};
    double* waiting[4];  // 512-sample blocks not yet transformed
    int nwaiting = 0;
    for (int c = 0; c < count; ++c) {
        if (blksw[c]) {
            short_blocks(tcs[c]);
            continue;
        }
        waiting[nwaiting++] = tcs[c];
        if (nwaiting == (avx ? 4 : 2)) {
            if (avx)
                avx::long_blocks(waiting);
            else
                long_blocks<2>(waiting);
            nwaiting = 0;
        }
    }
    // What is left, one to three blocks, in the lanes of a pair where there are two or fewer.
    if (nwaiting == 3) {
        waiting[3] = scratch;
        avx::long_blocks(waiting);
    } else if (nwaiting > 0) {
        if (nwaiting == 1) waiting[1] = scratch;
        long_blocks<2>(waiting);
    }
}

void inverse_transform(double* tc, int blksw) { inverse_transforms(&tc, &blksw, 1, false); }

}  // namespace ossra::dec

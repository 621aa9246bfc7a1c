/*
 * Expands the bit-reversed cosine table once, during static initialisation, into twiddles laid out
 * as registers, then runs the butterfly stages over the caller's array in place. Output stays in
 * bit-reversed order; bitrev is a separate step for callers that need natural order.
 */
#include "engine/encoder/fft.h"

#include <utility>

#include "engine/encoder/fft_kernels.h"

namespace ossra::enc {

// From brcostab: for even g, f = table[g] and h = -table[g+1]; for odd g, f = table[g] and h = table[g-1];
// w(g) = -f + j h.
FftRotation fft_rotation(int g) {
    const double wr = -brcostab[g];
    const double wi = (g & 1) == 0 ? -brcostab[g + 1] : brcostab[g - 1];
    return {LanesOf<2>{wr, wr}, LanesOf<2>{-wi, wi}};
}

const FftRotations kFftRotations = [] {
    FftRotations t{};
    for (int g = 0; g < kMaxFftPoints / 2; ++g) t.w[g] = fft_rotation(g);
    return t;
}();

FftRotationPair rotation_pair_of(const FftRotation& first, const FftRotation& second) {
    return {LanesOf<4>{first.re[0], first.re[1], second.re[0], second.re[1]},
            LanesOf<4>{first.im_pm[0], first.im_pm[1], second.im_pm[0], second.im_pm[1]}};
}

const FftRotationPairs kFftRotationPairs = [] {
    FftRotationPairs t{};
    for (int g = 0; g < kMaxFftPoints / 2; ++g) t.same[g] = rotation_pair_of(fft_rotation(g), fft_rotation(g));
    for (int g = 0; g + 1 < kMaxFftPoints / 2; ++g) t.next[g] = rotation_pair_of(fft_rotation(g), fft_rotation(g + 1));
    return t;
}();

void fft_nr(double* data, int n) {
    // Half runs 32, 8, 2 for 64 points, three double stages; for 128 it runs 64, 16, 4 and ends
    // with a single stage at 1.
    switch (n) {
        case 64: fixed_stages<1, 1, 32>(data); break;
        case 128: fixed_stages<1, 1, 64>(data); break;
        default: fft_stages<false>(data, n); break;
    }
}

void ifft_nr(double* data, int n) { fft_stages<true>(data, n); }

void bitrev(double* data, int n) {
    if (n > kMaxFftPoints) return;
    // The table reverses ten bits, so a smaller n strides through it: with n = 8, i = 1 reads
    // entry 128, whose reversal is 4. The test j < i swaps each pair once.
    const int step = kMaxFftPoints / n;
    for (int i = 0; i < n; ++i) {
        const int j = bitrevtab[i * step];
        if (j < i) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
    }
}

}  // namespace ossra::enc

#include "engine/encoder/fft.h"

#include <emmintrin.h>

#include <utility>

namespace ossra::enc {

namespace {

// Twiddle of group g, w(g) = exp(-j pi r(g)) with r(g) the bit-reversed fraction of g, read once from
// brcostab: for even g, f = table[g] and h = -table[g+1]; for odd g, f = table[g] and h = table[g-1];
// w = -f + j h. Every stage's group g takes the same w(g).
struct Twiddles {
    double w[kMaxFftPoints / 2][2];
};

const Twiddles kTwiddles = [] {
    Twiddles t{};
    for (int g = 0; g < kMaxFftPoints / 2; ++g) {
        const double h = (g & 1) == 0 ? -brcostab[g + 1] : brcostab[g - 1];
        t.w[g][0] = -brcostab[g];
        t.w[g][1] = h;
    }
    return t;
}();

// One complex value (re, im) per register. y w = (yr wr - yi wi, yr wi + yi wr) is formed as
// (yr wr + yi (-wi), yi wr + yr wi): the same products and sums, so the same bits.
struct Rotation {
    __m128d re;     // (wr, wr)
    __m128d im_pm;  // (-wi, wi)
};

inline Rotation rotation(const double* w, bool conjugate)
{
    const double wi = conjugate ? -w[1] : w[1];
    return {_mm_set1_pd(w[0]), _mm_set_pd(wi, -wi)};
}

inline __m128d rotate(__m128d y, const Rotation& r)
{
    return _mm_add_pd(_mm_mul_pd(y, r.re), _mm_mul_pd(_mm_shuffle_pd(y, y, 1), r.im_pm));
}

// The butterflies of every stage: forward, x' = (x + y w)/2 and y' = (x - y w)/2; inverse, with the
// conjugate twiddle and no halving, x' = x + y w and y' = 2x - x'.
template <bool Inverse>
inline void butterflies(double* x, double* y, int half, const Rotation& r)
{
    const __m128d k = _mm_set1_pd(Inverse ? 2.0 : 0.5);
    for (int i = 0; i < half; ++i) {
        const __m128d xv = _mm_loadu_pd(x + 2 * i);
        const __m128d yw = rotate(_mm_loadu_pd(y + 2 * i), r);
        if (Inverse) {
            const __m128d sum = _mm_add_pd(xv, yw);
            _mm_storeu_pd(x + 2 * i, sum);
            _mm_storeu_pd(y + 2 * i, _mm_sub_pd(_mm_mul_pd(k, xv), sum));
        } else {
            _mm_storeu_pd(x + 2 * i, _mm_mul_pd(_mm_add_pd(xv, yw), k));
            _mm_storeu_pd(y + 2 * i, _mm_mul_pd(_mm_sub_pd(xv, yw), k));
        }
    }
}

template <bool Inverse>
void fft_stages(double* data, int n)
{
    if (n > kMaxFftPoints) return;
    for (int groups = 1, half = n / 2; half >= 1; groups *= 2, half /= 2) {
        double* x = data;
        for (int g = 0; g < groups; ++g, x += 4 * half)
            butterflies<Inverse>(x, x + 2 * half, half, rotation(kTwiddles.w[g], Inverse));
    }
}

}  // namespace

void fft_nr(double* data, int n) { fft_stages<false>(data, n); }

void ifft_nr(double* data, int n) { fft_stages<true>(data, n); }

void bitrev(double* data, int n)
{
    if (n > kMaxFftPoints) return;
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

#include "engine/encoder/fft.h"

#include <emmintrin.h>

#include <utility>

namespace ossra::enc {

namespace {

// One complex value (re, im) per register. y w = (yr wr - yi wi, yr wi + yi wr) is formed as
// (yr wr + yi (-wi), yi wr + yr wi): the same products and sums, so the same bits.
struct Rotation {
    __m128d re;     // (wr, wr)
    __m128d im_pm;  // (-wi, wi)
};

// Twiddle of group g, w(g) = exp(-j pi r(g)) with r(g) the bit-reversed fraction of g, read once from
// brcostab: for even g, f = table[g] and h = -table[g+1]; for odd g, f = table[g] and h = table[g-1];
// w = -f + j h. Every stage's group g takes the same w(g).
struct Twiddles {
    Rotation w[kMaxFftPoints / 2];
};

const Twiddles kTwiddles = [] {
    Twiddles t{};
    for (int g = 0; g < kMaxFftPoints / 2; ++g) {
        const double wr = -brcostab[g];
        const double wi = (g & 1) == 0 ? -brcostab[g + 1] : brcostab[g - 1];
        t.w[g] = {_mm_set1_pd(wr), _mm_set_pd(wi, -wi)};
    }
    return t;
}();

// w(g), or its conjugate for the inverse transform.
template <bool Conjugate>
inline Rotation rotation(int g)
{
    const Rotation& r = kTwiddles.w[g];
    return Conjugate ? Rotation{r.re, _mm_xor_pd(r.im_pm, _mm_set1_pd(-0.0))} : r;
}

inline __m128d rotate(__m128d y, const Rotation& r)
{
    return _mm_add_pd(_mm_mul_pd(y, r.re), _mm_mul_pd(_mm_shuffle_pd(y, y, 1), r.im_pm));
}

// One butterfly: forward, x' = (x + y w)/2 and y' = (x - y w)/2; inverse, with the conjugate twiddle and no
// halving, x' = x + y w and y' = 2x - x'.
template <bool Inverse>
inline void butterfly(__m128d& x, __m128d& y, const Rotation& r)
{
    const __m128d yw = rotate(y, r);
    if (Inverse) {
        const __m128d sum = _mm_add_pd(x, yw);
        y = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(2.0), x), sum);
        x = sum;
    } else {
        const __m128d half = _mm_set1_pd(0.5);
        y = _mm_mul_pd(_mm_sub_pd(x, yw), half);
        x = _mm_mul_pd(_mm_add_pd(x, yw), half);
    }
}

// One stage: `groups` groups of 2 `half` values, group g with twiddle w(g).
template <bool Inverse>
[[gnu::always_inline]] inline void stage(double* data, int groups, int half)
{
    for (int g = 0; g < groups; ++g, data += 4 * half) {
        const Rotation r = rotation<Inverse>(g);
        for (int i = 0; i < half; ++i) {
            __m128d x = _mm_loadu_pd(data + 2 * i), y = _mm_loadu_pd(data + 2 * (i + half));
            butterfly<Inverse>(x, y, r);
            _mm_storeu_pd(data + 2 * i, x);
            _mm_storeu_pd(data + 2 * (i + half), y);
        }
    }
}

// Two stages in one pass: group g of the first (w(g)) covers groups 2g and 2g + 1 of the second (w(2g),
// w(2g + 1)), so each value is loaded and stored once for both.
template <bool Inverse>
[[gnu::always_inline]] inline void two_stages(double* data, int groups, int half)
{
    const int quarter = half / 2;
    for (int g = 0; g < groups; ++g, data += 4 * half) {
        const Rotation r = rotation<Inverse>(g);
        const Rotation r_low = rotation<Inverse>(2 * g);
        const Rotation r_high = rotation<Inverse>(2 * g + 1);
        for (int i = 0; i < quarter; ++i) {
            double* pa = data + 2 * i;
            double* pb = pa + 2 * quarter;
            double* pc = pa + 2 * half;
            double* pd = pc + 2 * quarter;
            __m128d a = _mm_loadu_pd(pa), b = _mm_loadu_pd(pb), c = _mm_loadu_pd(pc), d = _mm_loadu_pd(pd);
            butterfly<Inverse>(a, c, r);
            butterfly<Inverse>(b, d, r);
            butterfly<Inverse>(a, b, r_low);
            butterfly<Inverse>(c, d, r_high);
            _mm_storeu_pd(pa, a);
            _mm_storeu_pd(pb, b);
            _mm_storeu_pd(pc, c);
            _mm_storeu_pd(pd, d);
        }
    }
}

template <bool Inverse>
void fft_stages(double* data, int n)
{
    if (n > kMaxFftPoints) return;
    int groups = 1, half = n / 2;
    for (; half >= 2; groups *= 4, half /= 4) two_stages<Inverse>(data, groups, half);
    if (half == 1) stage<Inverse>(data, groups, 1);
}

// The same stages with the size known at compile time, so that their loops run with known counts (the
// transforms' 64- and 128-point FFTs).
template <int Groups, int Half>
void fixed_stages(double* data)
{
    if constexpr (Half >= 2) {
        two_stages<false>(data, Groups, Half);
        fixed_stages<Groups * 4, Half / 4>(data);
    } else if constexpr (Half == 1) {
        stage<false>(data, Groups, 1);
    }
}

}  // namespace

void fft_nr(double* data, int n)
{
    switch (n) {
    case 64: fixed_stages<1, 32>(data); break;
    case 128: fixed_stages<1, 64>(data); break;
    default: fft_stages<false>(data, n); break;
    }
}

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

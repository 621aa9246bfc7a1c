// Fixed-point conventions of the AC-3 engines, imitated on doubles.
//
// Signal values, gains and levels are fractions in [-1, 1); the largest positive fraction the helpers produce is
// kFracMax (not 1.0). A Q15 word stands for word / 32768. A log value is -log2(x) / 48: 0 at full scale, 1/48 per
// halving, so 1.0 stands for 144 dB of power. Every helper is exact and deterministic: their results feed
// bit-stream codes and thresholds.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace ossra::common {

inline constexpr double kFracMax = 0.99999999;

// Two doubles side by side in one register: every operation works lane by lane, exactly as on one double, so
// independent recurrences (channels, filter sections) can share the processor's vector lanes.
using Lanes = double __attribute__((vector_size(16)));

// Two neighbouring values into the lanes of a register, and back.
inline Lanes load2(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store2(double* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// 2^e for e = 0..24: what a value with exponent e is multiplied by to bring its mantissa to full scale
// (coefficients and coupling coordinates alike).
inline constexpr int kMaxExp = 24;
inline constexpr auto exptbl = [] {
    struct {
        double v[kMaxExp + 1];
    } t{};
    double x = 1.0;
    for (double& e : t.v) e = x, x *= 2.0;
    return t;
}();

// floor(x * 32768), saturated to -32768..32767.
inline int16_t DSPf2s(double x) {
    const double scaled = x * 32768.0;
    if (scaled != scaled) return 0;  // NaN never comes from the engine; keep the conversion defined anyway
    if (scaled >= 32767.0) return 32767;
    if (scaled < -32768.0) return -32768;
    // Round toward minus infinity: truncate, then step down where truncation went up.
    int v = static_cast<int>(scaled);
    if (v > scaled) v -= 1;
    return static_cast<int16_t>(v);
}

// a + b, saturated to -32768..32767.
int16_t DSPsat(int16_t a, int16_t b);

// Scales *value by powers of two into [0.5, 1) (positive) or [-1, -0.5) (negative), taking at most `limit`
// steps; returns the number of doublings (negative for halvings). Zero stays zero and returns `limit`.
int DSPnormalize(double* value, int limit);

// The count DSPnormalize would return for x, leaving x alone.
inline int DSPnorm(double x, int limit) {
    // A fraction's doublings are its binary exponent: read it instead of doubling up to `limit` times (the
    // exponent stages ask this of every coefficient), without a branch on the sign. Zero, subnormals, -1 and
    // anything beyond take the loop.
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const unsigned biased = static_cast<unsigned>(bits >> 52 & 0x7FF);
    if (biased - 1 < 1022) {  // 0 < |x| < 1
        // A negative power of two ends at -1, one doubling past -0.5.
        const int n = 1022 - static_cast<int>(biased) + static_cast<int>((bits >> 63) & ((bits << 12) == 0));
        return n < limit ? n : (limit > 0 ? limit : 0);
    }
    return DSPnormalize(&x, limit);
}

// DSPnorm of the four lanes of lo and hi, into out[0..3], for 0 < limit <= 64. The doublings of fractions
// (|x| < 1, and -1) come from the exponent bits of all four at once: 1022 - the biased exponent, one more for
// a negative power of two (one doubling past -0.5), which also counts zero and subnormals past any limit, as
// the doubling loop does. Anything beyond a fraction takes DSPnorm.
inline void DSPnorm4(Lanes lo, Lanes hi, int limit, int16_t* out) {
    const __m128 a = _mm_castpd_ps(lo), b = _mm_castpd_ps(hi);
    const __m128i high = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));  // sign, exponent, top
    const __m128i low = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));   // of the mantissa; rest
    const __m128i biased = _mm_and_si128(_mm_srli_epi32(high, 20), _mm_set1_epi32(0x7FF));
    const __m128i mantissa_zero =
        _mm_cmpeq_epi32(_mm_or_si128(_mm_and_si128(high, _mm_set1_epi32(0xFFFFF)), low), _mm_setzero_si128());
    const __m128i negative = _mm_srai_epi32(high, 31);
    const __m128i extra = _mm_and_si128(_mm_and_si128(mantissa_zero, negative), _mm_set1_epi32(1));
    const __m128i n = _mm_add_epi32(_mm_sub_epi32(_mm_set1_epi32(1022), biased), extra);
    const __m128i minus_one = _mm_and_si128(_mm_cmpeq_epi32(high, _mm_set1_epi32(static_cast<int>(0xBFF00000u))),
                                            _mm_cmpeq_epi32(low, _mm_setzero_si128()));
    const __m128i beyond = _mm_andnot_si128(minus_one, _mm_cmpgt_epi32(biased, _mm_set1_epi32(1022)));
    if (_mm_movemask_epi8(beyond)) {
        const double x[4] = {lo[0], lo[1], hi[0], hi[1]};
        for (int i = 0; i < 4; ++i) out[i] = static_cast<int16_t>(DSPnorm(x[i], limit));
        return;
    }
    const __m128i counts = _mm_min_epi16(_mm_packs_epi32(n, n), _mm_set1_epi16(static_cast<int16_t>(limit)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), counts);
}

// Log value of a fraction; kFracMax for 0 or anything that needs all 48 doublings.
double DSPlog(double x);

// Largest magnitude of `count` values taken every `stride` elements; kFracMax when it reaches 1.0.
inline double DSPmaxabs(const double* values, int stride, int count) {
    // The largest of a set is the same in any order: contiguous values go two lanes at a time.
    double m = 0.0;
    int i = 0;
    if (stride == 1 && count >= 2) {
        const __m128d sign = _mm_set1_pd(-0.0);
        __m128d even = _mm_setzero_pd(), odd = _mm_setzero_pd();
        for (; i + 4 <= count; i += 4) {
            even = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(values + i)), even);
            odd = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(values + i + 2)), odd);
        }
        for (; i + 2 <= count; i += 2) even = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(values + i)), even);
        even = _mm_max_pd(even, odd);
        m = _mm_cvtsd_f64(_mm_max_sd(even, _mm_unpackhi_pd(even, even)));
    }
    for (; i < count; ++i) {
        const double v = values[i * stride];
        const double a = v < 0.0 ? -v : v;
        if (a > m) m = a;
    }
    return m >= 1.0 ? kFracMax : m;
}

// Sum of the squares of `count` values taken every `stride` elements, divided by `count`.
inline double DSPmeansq(const double* values, int stride, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double v = values[i * stride];
        sum += v * v;
    }
    return sum / count;
}

// DSPmeansq of each of `nrows` contiguous rows, out[r] for rows[r]: the same sums, in the same order, two
// rows to a register and three registers at a time, so that the rows' sums run alongside each other.
inline void DSPmeansq_rows(const double* const* rows, int nrows, int count, double* out) {
    for (int first = 0; first < nrows; first += 6) {
        const double* r[6];
        for (int k = 0; k < 6; ++k) r[k] = rows[first + k < nrows ? first + k : nrows - 1];
        Lanes a = {}, b = {}, c = {};
        for (int i = 0; i < count; ++i) {
            const Lanes va = {r[0][i], r[1][i]}, vb = {r[2][i], r[3][i]}, vc = {r[4][i], r[5][i]};
            a += va * va;
            b += vb * vb;
            c += vc * vc;
        }
        const double sums[6] = {a[0], a[1], b[0], b[1], c[0], c[1]};
        for (int k = 0; k < 6 && first + k < nrows; ++k) out[first + k] = sums[k] / count;
    }
}

// sqrt(a / b) truncated to 23 fractional bits (at most 1 - 2^-23). Requires a >= 0 and b > 0.
double DSPsqrtdiv(double a, double b);

}  // namespace ossra::common

#include "engine/common/fixed_point.h"

#include <bit>

namespace ossra::common {

int16_t DSPf2s(double x)
{
    const double scaled = x * 32768.0;
    if (scaled != scaled) return 0;  // NaN never comes from the engine; keep the conversion defined anyway
    if (scaled >= 32767.0) return 32767;
    if (scaled < -32768.0) return -32768;
    // Round toward minus infinity: truncate, then step down where truncation went up.
    int v = static_cast<int>(scaled);
    if (v > scaled) v -= 1;
    return static_cast<int16_t>(v);
}

int16_t DSPsat(int16_t a, int16_t b)
{
    const int sum = int{a} + int{b};
    if (sum > 32767) return 32767;
    if (sum < -32768) return -32768;
    return static_cast<int16_t>(sum);
}

int DSPnormalize(double* value, int limit)
{
    double v = *value;
    if (v == 0.0) return limit;
    int count = 0;
    if (v > 0.0 && v < 1.0) {
        while (limit > 0 && v < 0.5) { v *= 2.0; ++count; --limit; }
    } else if (v < 0.0 && v >= -1.0) {
        while (limit > 0 && v >= -0.5) { v *= 2.0; ++count; --limit; }
    } else if (v >= 1.0) {
        while (limit > 0 && v >= 1.0) { v *= 0.5; --count; --limit; }
    } else {
        while (limit > 0 && v < -1.0) { v *= 0.5; --count; --limit; }
    }
    *value = v;
    return count;
}

int DSPnorm(double x, int limit)
{
    // A fraction's doublings are its binary exponent: read it instead of doubling up to `limit` times (the
    // exponent stages ask this of every coefficient). Zero, whole numbers and subnormals take the loop.
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const bool fraction = (x > 0.0 && x < 1.0) || (x < 0.0 && x >= -1.0);
    if (!fraction || biased == 0) return DSPnormalize(&x, limit);
    int n = 1022 - biased;                                  // doublings of |x| into [0.5, 1)
    if (x < 0.0 && (bits & 0xFFFFFFFFFFFFFull) == 0) ++n;  // -2^-k ends at -1, one doubling past -0.5
    return n < limit ? n : (limit > 0 ? limit : 0);
}

double DSPlog(double x)
{
    constexpr double c0 = 0.44174033333333335;
    constexpr double c1 = 0.6654638666666667;
    constexpr double c2 = 0.22481486666666664;
    constexpr double one_48th = 0.020833333333333332;
    double y = x;
    const int n = DSPnormalize(&y, 48);
    if (n == 48) return kFracMax;
    // The quadratic approximates -log2(y) / 6 on [0.5, 1); the order of the sums is part of the result.
    return ((c0 - c1 * y) + c2 * (y * y)) * 0.125 + n * one_48th;
}

double DSPmaxabs(const double* values, int stride, int count)
{
    double m = 0.0;
    for (int i = 0; i < count; ++i) {
        const double v = values[i * stride];
        const double a = v < 0.0 ? -v : v;
        if (a > m) m = a;
    }
    return m >= 1.0 ? kFracMax : m;
}

double DSPmeansq(const double* values, int stride, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double v = values[i * stride];
        sum += v * v;
    }
    return sum / count;
}

double DSPsqrtdiv(double a, double b)
{
    if (a == 0.0) return 0.0;
    double r = 0.0;
    double step = 0.5;
    for (int i = 0; i < 23; ++i) {
        const double t = r + step;
        if (a - t * t * b >= 0.0) r = t;
        step *= 0.5;
    }
    return r;
}

}  // namespace ossra::common

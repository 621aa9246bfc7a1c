#include "engine/common/fixed_point.h"

#include <cmath>

namespace ossra::common {

int16_t DSPsat(int16_t a, int16_t b) {
    const int sum = int{a} + int{b};
    if (sum > 32767) return 32767;
    if (sum < -32768) return -32768;
    return static_cast<int16_t>(sum);
}

int DSPnormalize(double* value, int limit) {
    double v = *value;
    if (v == 0.0) return limit;
    int count = 0;
    if (v > 0.0 && v < 1.0) {
        while (limit > 0 && v < 0.5) {
            v *= 2.0;
            ++count;
            --limit;
        }
    } else if (v < 0.0 && v >= -1.0) {
        while (limit > 0 && v >= -0.5) {
            v *= 2.0;
            ++count;
            --limit;
        }
    } else if (v >= 1.0) {
        while (limit > 0 && v >= 1.0) {
            v *= 0.5;
            --count;
            --limit;
        }
    } else {
        while (limit > 0 && v < -1.0) {
            v *= 0.5;
            --count;
            --limit;
        }
    }
    *value = v;
    return count;
}

double DSPlog(double x) {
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

namespace {

// Whether r (a multiple of 2^-23, so r * r is exact) passes the test of the bit-by-bit search.
bool sqrtdiv_fits(double r, double a, double b) { return a - r * r * b >= 0.0; }

// The bit-by-bit search: each bit from 2^-1 down to 2^-23 stays where the square still fits.
double sqrtdiv_bits(double a, double b) {
    double r = 0.0;
    double step = 0.5;
    for (int i = 0; i < 23; ++i) {
        const double t = r + step;
        if (sqrtdiv_fits(t, a, b)) r = t;
        step *= 0.5;
    }
    return r;
}

}  // namespace

double DSPsqrtdiv(double a, double b) {
    if (a == 0.0) return 0.0;
    // For a > 0 and b > 0 the test only fails more often as r grows (r * r is exact, rounding is monotone),
    // so the bit-by-bit search finds the largest multiple of 2^-23 below 1 that fits. Start from the rounded
    // root, within a step or two of it, and walk to it with the same test; anything else takes the bits.
    constexpr double kStep = 1.0 / 8388608.0;
    constexpr double kLast = 1.0 - kStep;
    const double q = std::sqrt(a / b) * 8388608.0;
    if (!(a > 0.0 && b > 0.0 && q >= 1.0 && q < 8388608.0)) return sqrtdiv_bits(a, b);
    double r = std::floor(q) * kStep;
    for (int i = 0; i < 4; ++i) {
        if (!sqrtdiv_fits(r, a, b)) {
            r -= kStep;
        } else if (r < kLast && sqrtdiv_fits(r + kStep, a, b)) {
            r += kStep;
        } else {
            return r;
        }
    }
    return sqrtdiv_bits(a, b);
}

}  // namespace ossra::common

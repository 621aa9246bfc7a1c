// Fixed-point conventions of the AC-3 engines, imitated on doubles.
//
// Signal values, gains and levels are fractions in [-1, 1); the largest positive fraction the helpers produce is
// kFracMax (not 1.0). A Q15 word stands for word / 32768. A log value is -log2(x) / 48: 0 at full scale, 1/48 per
// halving, so 1.0 stands for 144 dB of power. Every helper is exact and deterministic: their results feed
// bit-stream codes and thresholds.
#pragma once

#include <cstdint>

namespace ossra::common {

inline constexpr double kFracMax = 0.99999999;

// floor(x * 32768), saturated to -32768..32767.
int16_t DSPf2s(double x);

// s / 32768.
inline double DSPs2f(int16_t s) { return s / 32768.0; }

// a + b, saturated to -32768..32767.
int16_t DSPsat(int16_t a, int16_t b);

// Scales *value by powers of two into [0.5, 1) (positive) or [-1, -0.5) (negative), taking at most `limit`
// steps; returns the number of doublings (negative for halvings). Zero stays zero and returns `limit`.
int DSPnormalize(double* value, int limit);

// The count DSPnormalize would return for x, leaving x alone.
int DSPnorm(double x, int limit);

// Log value of a fraction; kFracMax for 0 or anything that needs all 48 doublings.
double DSPlog(double x);

// Largest magnitude of `count` values taken every `stride` elements; kFracMax when it reaches 1.0.
double DSPmaxabs(const double* values, int stride, int count);

// Sum of the squares of `count` values taken every `stride` elements, divided by `count`.
double DSPmeansq(const double* values, int stride, int count);

// sqrt(a / b) truncated to 23 fractional bits (at most 1 - 2^-23). Requires a >= 0 and b > 0.
double DSPsqrtdiv(double a, double b);

}  // namespace ossra::common

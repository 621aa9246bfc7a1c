// The power of one frequency in a signal (Goertzel), for the tests that find each channel's tone.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>

namespace ossra::test {

// Power of f Hz in `count` samples taken every `stride` values from `x` (interleaved channels: stride = channels).
template <typename Sample>
double tone_power(const Sample* x, size_t count, size_t stride, double f, int rate) {
    const double k = 2 * std::cos(2 * std::numbers::pi * f / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < count; ++i) {
        const double s0 = double(x[i * stride]) + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

}  // namespace ossra::test

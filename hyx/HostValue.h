// Conversions of values a host hands over: they may be NaN, huge or wider than the field they go to, and a
// plain cast of such a value is undefined. Both saturate instead.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero and saturates to int32; NaN gives 0.
inline int32_t hyxToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A dispatcher value word as int32, saturated.
inline int32_t hyxNarrow(intptr_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

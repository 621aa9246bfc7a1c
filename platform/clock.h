// The clock: a monotonic millisecond counter of 32 bits that wraps after about 49 days, so times are
// compared with clockBefore, never with <. Tests replace the source with a fake clock.
#pragma once

#include <cstdint>

namespace plat {

using ClockSource = uint32_t (*)();

// Milliseconds of the installed source (by default the system's monotonic clock). Any thread.
uint32_t clockMilliseconds();

// Installs a clock source for the whole process and returns the previous one; null restores the monotonic
// clock. Any thread.
ClockSource setClockSource(ClockSource source);

// True when time a lies before time b, across a wrap of the counter (valid for distances below 2^31 ms).
constexpr bool clockBefore(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

}  // namespace plat

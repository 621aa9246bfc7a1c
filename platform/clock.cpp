#include "platform/clock.h"

#include <atomic>
#include <time.h>

namespace plat {
namespace {

uint32_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Unsigned arithmetic: the counter wraps instead of overflowing.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

std::atomic<ClockSource> installedSource{&monotonicMilliseconds};

}  // namespace

uint32_t clockMilliseconds() { return installedSource.load()(); }

ClockSource setClockSource(ClockSource source) {
    ClockSource previous = installedSource.exchange(source ? source : &monotonicMilliseconds);
    return previous == &monotonicMilliseconds ? nullptr : previous;
}

}  // namespace plat

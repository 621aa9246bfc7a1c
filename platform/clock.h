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

// A clock for tests whose time moves only when told: it is the clock source while it lives and puts the
// previous source back when it ends. Time that the event loop lets pass (runCurrentEventLoop, event_queue.h)
// moves it on as well, so a drag loop under a fake clock advances in steps of the loop's slices. One at a
// time; main thread.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 0);
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    ~FakeClock();

    uint32_t now() const;
    void set(uint32_t milliseconds);
    void advance(uint32_t milliseconds);

    // The fake clock that is the clock source now, or null.
    static FakeClock* installed();

private:
    ClockSource m_previous;
};

}  // namespace plat

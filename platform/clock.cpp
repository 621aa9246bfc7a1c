/*
 * Reads the time through one replaceable function pointer. A FakeClock swaps in a function that
 * reads a shared counter, and its destructor puts back the source it found, so nested replacements
 * must end in reverse order.
 */
#include "platform/clock.h"

#include <atomic>
#include <time.h>

namespace plat {
namespace {

// Keeps the low 32 bits: 4294967 s and 296 ms make 4294967296, which reads as 0.
uint32_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Unsigned arithmetic: the counter wraps instead of overflowing.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

std::atomic<ClockSource> installedSource{&monotonicMilliseconds};

std::atomic<uint32_t> fakeNow{0};
FakeClock* fakeClock = nullptr;

uint32_t fakeMilliseconds() { return fakeNow.load(); }

}  // namespace

uint32_t clockMilliseconds() { return installedSource.load()(); }

ClockSource setClockSource(ClockSource source) {
    ClockSource previous = installedSource.exchange(source ? source : &monotonicMilliseconds);
    // The default is reported as null, which the next call accepts to restore it.
    return previous == &monotonicMilliseconds ? nullptr : previous;
}

FakeClock::FakeClock(uint32_t start) {
    // Set before the source is switched, so the first reading is already `start`.
    fakeNow = start;
    m_previous = setClockSource(&fakeMilliseconds);
    fakeClock = this;
}

FakeClock::~FakeClock() {
    fakeClock = nullptr;
    setClockSource(m_previous);
}

uint32_t FakeClock::now() const { return fakeNow.load(); }

void FakeClock::set(uint32_t milliseconds) { fakeNow = milliseconds; }

void FakeClock::advance(uint32_t milliseconds) { fakeNow += milliseconds; }

FakeClock* FakeClock::installed() { return installedSource.load() == &fakeMilliseconds ? fakeClock : nullptr; }

}  // namespace plat

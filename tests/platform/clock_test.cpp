/*
 * Checks that the millisecond clock advances, that a test can put its own source in place, and
 * that times compare correctly across the 32-bit wrap.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow; }

TEST(Clock, MonotonicMillisecondsAdvance) {
    uint32_t before = plat::clockMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t after = plat::clockMilliseconds();
    EXPECT_TRUE(plat::clockBefore(before, after));
    // The unsigned difference stays right even if the counter wraps during the sleep.
    EXPECT_GE(after - before, 15u);
}

TEST(Clock, FakeSourceIsInstalledAndRemoved) {
    EXPECT_EQ(plat::setClockSource(&fakeClock), nullptr);
    fakeNow = 0xFFFFFFF0u;
    EXPECT_EQ(plat::clockMilliseconds(), 0xFFFFFFF0u);
    // Gives back the source it replaces; the null brings the real clock back for later tests.
    EXPECT_EQ(plat::setClockSource(nullptr), &fakeClock);
    EXPECT_NE(plat::clockMilliseconds(), 0xFFFFFFF0u);
}

TEST(Clock, ComparisonHoldsAcrossTheWrap) {
    struct Case {
        uint32_t a, b;
        bool before;
    } cases[] = {
        {0, 1, true},
        {1, 0, false},
        {5, 5, false},
        {0xFFFFFFF0u, 10, true},  // 26 ms apart, across the wrap
        {10, 0xFFFFFFF0u, false},
        {0, 0x7FFFFFFFu, true},
    };
    // For the wrapped pair, 10 - 0xFFFFFFF0 is 26 in unsigned arithmetic, so 10 counts as the
    // later time.
    for (const Case& c : cases) EXPECT_EQ(plat::clockBefore(c.a, c.b), c.before) << c.a << " " << c.b;
}

}  // namespace

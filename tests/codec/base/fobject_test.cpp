/*
 * Checks the reference counting and interface lookup of the common object base, and the atomic
 * steps on a plain integer. A probe object sets a flag when it is destroyed, so the tests see
 * exactly which drop ends its life. The counting is also run from several threads at once, where a
 * lost update or a repeated answer would show.
 */
#include "codec/base/atomic_counter.h"
#include "codec/base/fobject.h"
#include "codec/base/interface_ids.h"
#include "tests/codec/base/probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace Korvandel;
using Korvandel::test::Probe;

TEST(FObject, FindInterface) {
    bool destroyed = false;
    auto* object = new Probe(destroyed);
    void* out = nullptr;

    EXPECT_EQ(object->findInterface(cid::FObject, &out), ResultOk);
    EXPECT_EQ(out, object);
    EXPECT_EQ(object->referenceCount(), 1);  // the class identifier adds no reference

    EXPECT_EQ(object->findInterface(iid::FUnknown, &out), ResultOk);
    EXPECT_EQ(out, static_cast<FUnknown*>(object));
    EXPECT_EQ(object->referenceCount(), 2);

    // Preset to a valid pointer so that the null after the failed lookup must have been written.
    out = object;
    EXPECT_EQ(object->findInterface(iid::IAudioEncoder, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);

    EXPECT_EQ(object->dropReference(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->dropReference(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST(FObject, CountsAnswerFromTheirOwnAtomicStep) {
    // Every addReference answers the count its own increment made, so across threads no answer repeats.
    bool destroyed = false;
    auto* object = new Probe(destroyed);
    constexpr int kThreads = 8, kEach = 20000;
    // Each thread fills only its own vector, so the threads share nothing but the object's count.
    std::vector<std::vector<uint32_t>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            answers[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i) answers[t].push_back(object->addReference());
        });
    for (auto& t : threads) t.join();

    std::vector<uint32_t> all;
    for (auto& a : answers) all.insert(all.end(), a.begin(), a.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), size_t(kThreads * kEach));
    // The creating reference is 1, so the 8 x 20000 adds must answer 2 to 160001 once each. A gap
    // or a repeat means that an answer was read apart from its increment.
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], i + 2);

    threads.clear();
    std::vector<int> zeros(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The threads drop as many references as were added, so the count falls back to 1. No
            // drop among them may answer 0, and the object lives until the last drop below.
            for (int i = 0; i < kEach; ++i) zeros[t] += object->dropReference() == 0;
        });
    for (auto& t : threads) t.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), kThreads);
    EXPECT_EQ(object->dropReference(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST(AtomicCounter, AnswersTheValueBefore) {
    int32_t value = 5;
    // The answers are the values from before each step: 5 becomes 6, 6 becomes 5, and adding -7 to
    // 5 leaves -2.
    EXPECT_EQ(atomicIncrement(&value), 5);
    EXPECT_EQ(atomicDecrement(&value), 6);
    EXPECT_EQ(atomicAdd(&value, -7), 5);
    EXPECT_EQ(value, -2);
    // The expected 3 does not match -2, so nothing is stored. The swap below expects -2 and goes
    // through.
    EXPECT_FALSE(atomicCompareAndSwap(&value, 3, 9));
    EXPECT_EQ(value, -2);
    EXPECT_TRUE(atomicCompareAndSwap(&value, -2, 9));
    EXPECT_EQ(value, 9);
}

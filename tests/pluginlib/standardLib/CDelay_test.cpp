/*
 * Checks the delay line and the bypass built around one by feeding them rising numbers, so each
 * output value tells which input sample it came from. Zeros at the start are the line's initial
 * silence, while values of -1 or 9 placed in an output beforehand reveal samples that were not
 * written.
 */
#include "pluginlib/standardLib/CDelay.h"

#include <gtest/gtest.h>

#include <vector>

#include "pluginlib/standardLib/CBypass.h"

namespace {

using standardLib::CBypass;
using standardLib::CDelay;

// Feeds the input in pieces of `block` samples, which must be above 0; the last piece may be
// shorter, as 40 samples in blocks of 3 end with a single one. Both channel pointers share one
// buffer, so this serves delays of one or two channels.
std::vector<float> run(CDelay<float>& delay, const std::vector<float>& input, int32_t block) {
    std::vector<float> output;
    for (size_t start = 0; start < input.size(); start += block) {
        std::vector<float> in(input.begin() + start, input.begin() + std::min(input.size(), start + block));
        std::vector<float> out(in.size(), -1);
        float* inPointers[] = {in.data(), in.data()};
        float* outPointers[] = {out.data(), out.data()};
        delay.processSamples(inPointers, outPointers, static_cast<int32_t>(in.size()));
        output.insert(output.end(), out.begin(), out.end());
    }
    return output;
}

TEST(CDelay, StartsAtItsMaximumDelay) {
    CDelay<float> delay(2, 4);
    EXPECT_EQ(delay.getDelay(), 4);
    // Blocks of 3 do not divide the delay of 4, so samples must survive from one call to the next.
    EXPECT_EQ(run(delay, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3), (std::vector<float>{0, 0, 0, 0, 1, 2, 3, 4, 5}));
}

TEST(CDelay, DelaysOfEveryLengthInAnyBlocking) {
    std::vector<float> input(40);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i + 1);
    // With a maximum of 10, 9 is the longest delay setDelay() takes; the blocks are shorter than,
    // equal to and longer than that maximum.
    for (int32_t d : {0, 1, 5, 9}) {
        for (int32_t block : {1, 3, 10, 40}) {
            CDelay<float> delay(1, 10);
            delay.setDelay(d);
            std::vector<float> out = run(delay, input, block);
            for (size_t i = 0; i < input.size(); ++i) {
                ASSERT_EQ(out[i], i < static_cast<size_t>(d) ? 0.0f : input[i - d]) << d << " " << block << " " << i;
            }
        }
    }
}

TEST(CDelay, InPlaceAndOneSampleAtATime) {
    CDelay<float> delay(1, 4);
    delay.setDelay(2);
    std::vector<float> buffer = {1, 2, 3, 4, 5};
    float* pointers[] = {buffer.data()};
    delay.processSamples(pointers, 5);
    EXPECT_EQ(buffer, (std::vector<float>{0, 0, 1, 2, 3}));

    CDelay<float> straight(2, 4);
    straight.setDelay(0);
    float in[2] = {7, 8}, out[2] = {};
    straight.processOneSample(in, out);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], 8.0f);
}

TEST(CDelayDeathTest, DelaysAtOrAboveTheMaximumAreProgrammingErrors) {
    CDelay<float> delay(1, 4);
    // The constructor starts at the maximum itself, but setDelay() takes only 0 to 3 here.
    EXPECT_DEATH(delay.setDelay(4), "");
    EXPECT_DEATH(delay.setDelay(-1), "");
    standardLib::CProcessSamplesBasis<float> abstractProcessor(1, 1, -1, 0);
    float sample = 0;
    float* pointers[] = {&sample};
    EXPECT_DEATH(abstractProcessor.processSamples(pointers), "");
    EXPECT_DEATH(abstractProcessor.processSamples(pointers, pointers, 1), "");
}

TEST(CBypass, InactiveLeavesTheOutputWhileTheLineFillsThenSwitchesWithoutAGap) {
    CBypass<float> bypass(1, 8, 4);
    bypass.setDelay(2);
    std::vector<float> in = {1, 2, 3, 4}, out = {9, 9, 9, 9};
    float* inPointers[] = {in.data()};
    float* outPointers[] = {out.data()};
    bypass.processSamples(inPointers, outPointers, 4);
    EXPECT_EQ(out, (std::vector<float>{9, 9, 9, 9}));
    bypass.setActive(true);
    in = {5, 6, 7, 8};
    bypass.processSamples(inPointers, outPointers, 4);
    // The inactive call left 3 and 4 in the line, so they come out first, followed by 5 and 6.
    EXPECT_EQ(out, (std::vector<float>{3, 4, 5, 6}));
}

TEST(CBypass, InactiveCallsLongerThanItsBlockKeepTheLineRunning) {
    CBypass<float> bypass(1, 8, 4);
    bypass.setDelay(3);
    std::vector<float> in(10), out(10, 9);
    for (int i = 0; i < 10; ++i) in[i] = static_cast<float>(i + 1);
    float* inPointers[] = {in.data()};
    float* outPointers[] = {out.data()};
    // Ten samples exceed the block of 4, yet the line must end up holding the last three, 8, 9 and
    // 10, which the active call then returns.
    bypass.processSamples(inPointers, outPointers, 10);
    EXPECT_EQ(out, std::vector<float>(10, 9));
    bypass.setActive(true);
    std::vector<float> next = {11, 12, 13};
    float* nextPointers[] = {next.data()};
    bypass.processSamples(nextPointers, outPointers, 3);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 3), (std::vector<float>{8, 9, 10}));
}

}  // namespace

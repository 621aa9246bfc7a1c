/*
 * Drives CAlgoBasis through a small subclass that doubles its input, so a processed sample can be
 * told from one passed through by its value. Each test hands buffers to processSamples, which
 * splits them into blocks for the overridden processCollector and decides when to stop, restart or
 * bypass it. The counters in the subclass show which of these calls took place, and the output
 * buffers show the result.
 */
#include "pluginlib/CAlgoBasis.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Doubles its input and counts its start and stop calls.
class Doubler : public CAlgoBasis {
public:
    // The rate stands between the two channel counts and all are int32_t, so swapped arguments
    // compile without a warning.
    Doubler(int32_t inputs, int32_t rate, int32_t outputs, int32_t block, int32_t groupDelay = 0)
        : CAlgoBasis(inputs, rate, outputs, block), m_nGroupDelay(groupDelay) {}
    // Writes only the channels that have both an input and an output, and leaves further outputs
    // untouched.
    void processCollector(float** in, float** out, int32_t n) override {
        ++collectorCalls;
        for (int32_t c = 0; c < m_nInputs && c < m_nOutputs; ++c) {
            for (int32_t k = 0; k < n; ++k) out[c][k] = 2 * in[c][k];
        }
    }
    int32_t onStartProcessing() override {
        ++starts;
        return CAlgoBasis::onStartProcessing();
    }
    // Unlike the start, this does not call the base version; it only counts and reports 0.
    int32_t onStopProcessing() override {
        ++stops;
        return 0;
    }
    int32_t getGroupDelay() override { return m_nGroupDelay; }
    void options(bool silence, bool latency) {
        m_bSilenceDetection = silence;
        m_bLatencyCompensation = latency;
    }
    int starts = 0, stops = 0, collectorCalls = 0;
    int32_t m_nGroupDelay;
};

// One vector per channel, with a list of pointers into them for the float** interface. The
// pointers are taken once in the constructor, so `data` must not be resized later, and a copy
// would still point into the original.
struct Channels {
    Channels(int32_t channels, int32_t frames, float value = 0) : data(channels, std::vector<float>(frames, value)) {
        for (auto& c : data) pointers.push_back(c.data());
    }
    float** get() { return pointers.data(); }
    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

TEST(CAlgoBasis, SilenceStopsTheAlgorithmAfterTheLimitAndTheSignalRestartsIt) {
    Doubler algo(1, 48000, 1, 512);
    algo.options(true, false);
    Channels zeros(1, 512), out(1, 512);
    for (int block = 1; block <= 12; ++block) {
        algo.processSamples(zeros.get(), out.get(), 512, false);
        EXPECT_EQ(algo.stops, block >= 10 ? 1 : 0) << block;  // 5120 > 4800 at the tenth block
    }
    EXPECT_TRUE(algo.isStopped());
    // Nine blocks make 4608 samples, still under the limit. The tenth goes over it and stops the
    // algorithm before it is processed, so blocks ten to twelve add no call.
    EXPECT_EQ(algo.collectorCalls, 9);
    Channels signal(1, 512, 0.25f);
    algo.processSamples(signal.get(), out.get(), 512, false);
    // Also shows that the very first block did not start the algorithm through this method; only
    // the return from silence does.
    EXPECT_EQ(algo.starts, 1);
    EXPECT_FALSE(algo.isStopped());
    // The block that ends the silence is itself processed: 0.25 comes out doubled from its first
    // sample, not passed through.
    EXPECT_EQ(out.data[0][0], 0.5f);
    algo.processSamples(signal.get(), out.get(), 512, false);
    EXPECT_EQ(algo.starts, 1);
}

TEST(CAlgoBasis, StoppedAlgorithmPassesTheInputThroughAndSilencesOutputsWithoutInput) {
    Doubler algo(1, 1000, 2, 64);  // silence limit 100 samples
    algo.options(true, false);
    // Filled with 9, so an output that nobody writes would show up as 9 instead of 0.
    Channels zeros(1, 64), out(2, 64, 9);
    algo.processSamples(zeros.get(), out.get(), 64, false);
    algo.processSamples(zeros.get(), out.get(), 64, false);  // 128 > 100: stopped
    ASSERT_TRUE(algo.isStopped());
    EXPECT_EQ(out.data[1][5], 0.0f);  // no second input: silence, not a read past the inputs
}

TEST(CAlgoBasis, AccumulatingAddsAndReplacingOverwrites) {
    Doubler algo(2, 44100, 2, 8);
    Channels in(2, 8, 1), out(2, 8, 10);
    algo.processSamples(in.get(), out.get(), 8, true);
    // 10 was there and 2 * 1 is added. The replacing call further down gives 2, whatever the
    // buffer held.
    EXPECT_EQ(out.data[0][3], 12.0f);
    EXPECT_EQ(out.data[1][7], 12.0f);
    algo.processSamples(in.get(), out.get(), 8, false);
    EXPECT_EQ(out.data[0][3], 2.0f);
}

TEST(CAlgoBasis, CallsLongerThanTheBlockRunBlockByBlock) {
    Doubler algo(1, 44100, 1, 16);
    std::vector<float> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
    float* in[] = {ramp.data()};
    Channels out(1, 100);
    algo.processSamples(in, out.get(), 100, false);
    // 100 samples in blocks of 16 are six full blocks and one of 4, so seven calls.
    EXPECT_EQ(algo.collectorCalls, 7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(out.data[0][i], 2.0f * i) << i;
}

TEST(CAlgoBasis, ActiveBypassOutputsTheInputDelayedByTheGroupDelay) {
    Doubler algo(1, 1000, 1, 4, 3);
    algo.options(false, true);
    algo.onStartProcessing();
    std::vector<float> input = {1, 2, 3, 4, 5, 6, 7, 8};
    Channels out(1, 4);
    float* first[] = {input.data()};
    float* second[] = {input.data() + 4};
    algo.processSamples(first, out.get(), 4, false);  // inactive: the algorithm's output
    EXPECT_EQ(out.data[0], (std::vector<float>{2, 4, 6, 8}));
    algo.setBypass(true);
    algo.processSamples(second, out.get(), 4, false);  // the delay line ran all along: no gap
    // With a delay of 3 the output for 5, 6, 7, 8 is 2, 3, 4, 5. The first three come from the
    // earlier call, so the delay line must be fed even while bypass is off.
    EXPECT_EQ(out.data[0], (std::vector<float>{2, 3, 4, 5}));
}

}  // namespace

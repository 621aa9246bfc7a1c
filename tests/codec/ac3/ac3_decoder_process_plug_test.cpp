// The decoder process against the logging test plug-in in the decoder's place: how it prepares the plug-in,
// what one frame's variable-I/O call carries, where each output channel lands and how its floats become
// 16-bit samples, and that no claim of the plug-in takes it outside its buffers.
#include "codec/ac3/ac3_decoder_process_plug.h"
#include "test_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace logging_effect;

namespace {

constexpr const char* kDecoder = "ZelvorOssraDigitalDecoder";

class DecoderProcess : public testing::Test {
protected:
    DecoderProcess() {
        module.addPlugin(kDecoder);
        process = AC3DecoderProcessPlug::create();
        control = module.control(kDecoder);
    }
    ~DecoderProcess() override {
        if (process) process->dropReference();
    }

    // The plug-in as a decoder: `outputs` channels of `samples` samples, channel j holding values[j].
    void answer(int32_t outputs, int32_t samples, std::vector<float> values) {
        control->floatOutputs = outputs;
        control->floatSamples = samples;
        for (size_t j = 0; j < values.size(); ++j) control->floatValue[j] = values[j];
        control->processedOutput = samples;
    }

    TestModule module;
    AC3DecoderProcessPlug* process = nullptr;
    Control* control = nullptr;
};

TEST_F(DecoderProcess, PreparesThePluginWithOneInputAndTheStreamsChannels) {
    ASSERT_NE(process, nullptr);
    const int32_t start = control->callCount;
    ASSERT_TRUE(process->prepareDecoder(4096, 6, 44100));
    const struct {
        int32_t opcode;
        intptr_t value;
        float opt;
    } expected[] = {
        {kHyxSetBlockSize, 4096, 0}, {kHyxSetSampleRate, 0, 44100},
        {kHyxGetVersion, 0, 0},      {kHyxSetSpeakerArrangement, -1, 0},  // value: the input arrangement's address
        {kHyxSuspendResume, 1, 0},
    };
    std::vector<Call> calls;
    for (int32_t i = start; i < control->callCount; ++i)
        if (control->calls[i].kind == Dispatcher) calls.push_back(control->calls[i]);
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].opcode, expected[i].opcode);
        if (expected[i].value != -1) {
            EXPECT_EQ(calls[i].value, expected[i].value);
        }
        EXPECT_EQ(calls[i].opt, expected[i].opt);
    }
    EXPECT_EQ(control->inputChannels, 1);
    EXPECT_EQ(control->inputTypes[0], 1);  // the plug-in answers 2200: a speaker bit mask
    EXPECT_EQ(control->outputChannels, 6);

    process->suspendDecoder();
    EXPECT_EQ(control->calls[control->callCount - 1].opcode, kHyxSuspendResume);
    EXPECT_EQ(control->calls[control->callCount - 1].value, 0);
    int16_t pcm[16];
    EXPECT_EQ(process->decodeFrame(reinterpret_cast<const uint8_t*>("\x0B\x77"), 2, pcm, 16), 0);  // suspended
}

TEST_F(DecoderProcess, RefusedArrangementOrChannelCountFailsThePreparation) {
    EXPECT_FALSE(process->prepareDecoder(4096, 0, 48000));
    EXPECT_FALSE(process->prepareDecoder(4096, 9, 48000));
    control->arrangementAnswer = 0;
    EXPECT_FALSE(process->prepareDecoder(4096, 2, 48000));
    int16_t pcm[16];
    EXPECT_EQ(process->decodeFrame(reinterpret_cast<const uint8_t*>("\x0B\x77"), 2, pcm, 16), 0);
}

TEST_F(DecoderProcess, OneFramePerCallIntoItsInterleavedPositions) {
    ASSERT_TRUE(process->prepareDecoder(4096, 3, 48000));
    // 3/0: the plug-in delivers L C R, interleaved as L R C.
    process->mapChannel(1, 2);
    process->mapChannel(2, 1);
    process->mapChannel(-1, 0);  // ignored
    process->mapChannel(8, 0);   // ignored
    answer(3, 1536, {0.5f, -0.5f, 1.0f});
    const std::vector<uint8_t> frame = {0x0B, 0x77, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int16_t> pcm(32768, 99);
    ASSERT_EQ(process->decodeFrame(frame.data(), int32_t(frame.size()), pcm.data(), int32_t(pcm.size())), 3 * 1536);
    EXPECT_EQ(control->inputSampleCount, int32_t(frame.size()));  // the frame's bytes
    EXPECT_EQ(std::vector<uint8_t>(control->inputBytes, control->inputBytes + 8),
              std::vector<uint8_t>(frame.begin(), frame.begin() + 8));
    EXPECT_EQ(control->outputCapacity, 4096);  // room per channel, in samples
    for (int32_t t : {0, 1535}) {
        EXPECT_EQ(pcm[size_t(t) * 3 + 0], 16384);
        EXPECT_EQ(pcm[size_t(t) * 3 + 1], 32767);
        EXPECT_EQ(pcm[size_t(t) * 3 + 2], -16384);
    }
    EXPECT_EQ(pcm[3 * 1536], 99);  // nothing behind the frame

    // A dropped output leaves its position silent.
    process->mapChannel(2, -1);
    ASSERT_EQ(process->decodeFrame(frame.data(), int32_t(frame.size()), pcm.data(), int32_t(pcm.size())), 3 * 1536);
    EXPECT_EQ(pcm[1], 0);

    // A refused frame answers nothing.
    control->processAnswer = 0;
    EXPECT_EQ(process->decodeFrame(frame.data(), int32_t(frame.size()), pcm.data(), int32_t(pcm.size())), 0);
}

TEST_F(DecoderProcess, OutputsForEveryChannelALaterFrameMayBring) {
    // Prepared for the first frame's two channels, the plug-in may fix its layout from a later 3/2 frame.
    ASSERT_TRUE(process->prepareDecoder(4096, 2, 48000));
    answer(6, 1536, {0.25f, 0.5f, 0.75f, 0.1f, 0.2f, 0.3f});
    const uint8_t frame[] = {0x0B, 0x77, 0, 0, 0, 0, 0, 0};
    std::vector<int16_t> pcm(2 * 1536);
    ASSERT_EQ(process->decodeFrame(frame, 8, pcm.data(), int32_t(pcm.size())), 2 * 1536);
    for (int j = 0; j < 8; ++j) EXPECT_TRUE(control->outputPresent[j]) << j;
    EXPECT_EQ(pcm[0], 8192);
    EXPECT_EQ(pcm[1], 16384);
}

TEST_F(DecoderProcess, ClaimsBeyondTheBuffersOrTheCallersRoomAreCut) {
    ASSERT_TRUE(process->prepareDecoder(4096, 2, 48000));
    answer(2, 1536, {0.5f, 0.5f});
    const uint8_t frame[] = {0x0B, 0x77, 0, 0, 0, 0, 0, 0};
    std::vector<int16_t> pcm(32768);
    control->processedOutput = 1 << 30;  // more than the 4096 samples of each buffer
    EXPECT_EQ(process->decodeFrame(frame, 8, pcm.data(), int32_t(pcm.size())), 2 * 4096);
    control->processedOutput = -5;
    EXPECT_EQ(process->decodeFrame(frame, 8, pcm.data(), int32_t(pcm.size())), 0);
    control->processedOutput = 1536;
    EXPECT_EQ(process->decodeFrame(frame, 8, pcm.data(), 101), 100);  // whole sample frames only
}

TEST(DecoderClip, FullScaleFloatsToSixteenBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        int16_t expected;
    } rows[] = {
        {1.0f, 32767},       {-1.0f, -32767},   {0.5f, 16384},       {-0.5f, -16384},   {-1.5f, -32768},
        {1.5f, 32767},       {0.0f, 0},         {-0.0f, 0},          {1.0f / 32767, 1}, {0.4f / 32767, 0},
        {-0.6f / 32767, -1}, {0.99999f, 32767}, {-1.00001f, -32768}, {nan, 0},          {-nan, 0},
        {inf, 32767},        {-inf, -32768},
    };
    for (const auto& row : rows) EXPECT_EQ(AC3DecoderProcessPlug::clip(row.x), row.expected) << row.x;
}

}  // namespace

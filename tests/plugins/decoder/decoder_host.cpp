/*
 * Plays the host for the decoder plug-in. DecoderBundle finds the entry point and calls it with
 * hostCallback, which answers from the global hostAnswers, so a test can change the replies while
 * an effect is open. A Decoder then sends opcodes through the effect's dispatcher, with prepare
 * coming before decode. splitFrames cuts a stream into the frames decode takes, and Outputs shows
 * which channels the plug-in filled.
 */
#include "decoder_host.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/bundle.h"
#include "tests/support/stream_checker.h"

namespace decoder_test {

HostAnswers hostAnswers;

namespace {

intptr_t hostCallback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float) {
    switch (opcode) {
        case kHyxHostVersion: return hostAnswers.version;
        case kHyxHostPinConnected:  // answer 0 means connected; value 1 asks about an output
            // With outputPinsConnected at 2, output 1 gets 0 and output 2 gets 1; a query with any
            // value other than 1 gets 0.
            return value == 1 && index >= hostAnswers.outputPinsConnected ? 1 : 0;
        default: return 0;
    }
}

// An arrangement as the codec module builds it: speaker types as bit masks (the plug-in's version is 2200).
std::vector<uint8_t> arrangement(int32_t channels) {
    // The struct ends in a speaker list of variable length, so it is laid over a byte block sized
    // for the channel count.
    std::vector<uint8_t> block(hyxSpeakerArrangementBytes(channels));
    auto* a = reinterpret_cast<HyxSpeakerArrangement*>(block.data());
    a->type = channels == 0 ? -1 : channels == 1 ? 0 : channels == 2 ? 1 : -2;
    a->channelCount = channels;
    for (int32_t i = 0; i < channels; ++i) a->speakers[i].type = hyxSpeakerTypeAt(i);
    return block;
}

}  // namespace

Outputs::Outputs() {
    for (size_t j = 0; j < channel.size(); ++j) {
        // NaN marks a sample as unwritten, so a channel filled only in part is neither written nor
        // untouched.
        channel[j].assign(1536, std::nanf(""));
        pointers[j] = channel[j].data();
    }
}

bool Outputs::written(int j) const {
    for (float x : channel[j]) {
        if (std::isnan(x)) return false;
    }
    return true;
}

bool Outputs::untouched(int j) const {
    for (float x : channel[j]) {
        if (!std::isnan(x)) return false;
    }
    return true;
}

intptr_t Decoder::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

bool Decoder::prepare(int32_t channels, float sampleRate, int32_t blockSize) {
    dispatch(kHyxSetBlockSize, 0, blockSize);
    dispatch(kHyxSetSampleRate, 0, 0, nullptr, sampleRate);
    std::vector<uint8_t> in = arrangement(1), out = arrangement(channels);
    // The input arrangement travels as an integer in value and the output one in ptr. An answer of
    // 0 means refusal, and processing is then not resumed.
    if (dispatch(kHyxSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(in.data()), out.data()) == 0) return false;
    dispatch(kHyxSuspendResume, 0, 1);
    return true;
}

Result Decoder::decode(const Bytes& frame, float** outputs, int32_t capacity) {
    Result r;
    // The I/O record takes float pointers, so the frame's bytes go in under that type while the
    // input length still counts bytes.
    float* input = reinterpret_cast<float*>(const_cast<uint8_t*>(frame.data()));
    // The plug-in reports through pointers into r, so a count it does not write stays -1.
    HyxVariableIo io{&input, outputs, static_cast<int32_t>(frame.size()), capacity, &r.consumed, &r.produced};
    r.answer = dispatch(kHyxProcessVariableIo, 0, 0, &io);
    return r;
}

DecoderBundle::DecoderBundle() {
    hostAnswers = HostAnswers{};
    // Without a bundle m_entry stays null, which makes loaded() false and openEffect() return
    // null.
    if (!m_bundle.loaded()) return;
    m_entry = reinterpret_cast<HyxPluginEntry>(m_bundle.bundle()->functionPointer("HYXPluginMain"));
    EXPECT_NE(m_bundle.bundle()->functionPointer("main_macho"), nullptr);
}

std::string DecoderBundle::executable() {
    return std::string(DECODER_BUNDLE) + "/Contents/MacOS/ZelvorOssraDigitalDecoder";
}

bool DecoderBundle::imageInProcess() { return ossra::test::imageLoaded(executable()); }

AEffect* DecoderBundle::openEffect() {
    AEffect* effect = m_entry != nullptr ? m_entry(&hostCallback) : nullptr;
    if (effect != nullptr) effect->dispatcher(effect, kHyxOpen, 0, 0, nullptr, 0);
    return effect;
}

Decoder DecoderBundle::open() {
    AEffect* effect = openEffect();
    EXPECT_NE(effect, nullptr);
    return Decoder(effect);
}

void DecoderBundle::close(AEffect* effect) {
    if (effect != nullptr) {
        EXPECT_EQ(effect->dispatcher(effect, kHyxClose, 0, 0, nullptr, 0), 1);
    }
}

std::vector<Bytes> splitFrames(const Bytes& stream) {
    std::vector<Bytes> frames;
    size_t pos = 0;
    // Byte 4 is read below, so at least six bytes must remain behind the sync word.
    while (pos + 6 <= stream.size() && stream[pos] == 0x0B && stream[pos + 1] == 0x77) {
        // The top two bits of byte 4 are the sample-rate code and the low six the size code: 0x08
        // gives codes 0 and 8, 128 words or 256 bytes.
        const size_t bytes =
            2 * static_cast<size_t>(ossra::test::a52_frame_words(stream[pos + 4] >> 6, stream[pos + 4] & 0x3F));
        // A zero size would never advance pos, and a frame cut short by the stream's end is left
        // out.
        if (bytes == 0 || pos + bytes > stream.size()) break;
        frames.emplace_back(stream.begin() + pos, stream.begin() + pos + bytes);
        pos += bytes;
    }
    EXPECT_EQ(pos, stream.size()) << "the stream holds something other than whole frames";
    return frames;
}

Bytes exchangeBytes(Bytes frame) {
    // The bound leaves the last byte of an odd-length frame in place.
    for (size_t i = 0; i + 1 < frame.size(); i += 2) std::swap(frame[i], frame[i + 1]);
    return frame;
}

}  // namespace decoder_test

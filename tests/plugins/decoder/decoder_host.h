// A test host for the decoder plug-in: loads its bundle the way the codec module does (bundle, resource map,
// executable, "HYXPluginMain"), opens instances through the entry function and drives each through its entry
// record only: preparation as the codec module's file decoder does it, then one frame per variable-I/O call.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hyx/AEffect.h"
#include "tests/support/plugin_bundle.h"

namespace decoder_test {

using Bytes = std::vector<uint8_t>;

// What the host callback answers; reset by each DecoderBundle.
struct HostAnswers {
    intptr_t version = 2400;
    int32_t outputPinsConnected = 64;  // output pins at and above it are reported unconnected
};
extern HostAnswers hostAnswers;

// Six output channels of 1536 samples, NaN until written.
struct Outputs {
    Outputs();
    std::array<std::vector<float>, 6> channel;
    std::array<float*, 6> pointers;
    bool written(int j) const;    // every sample of output j was written
    bool untouched(int j) const;  // no sample of output j was written
};

struct Result {
    intptr_t answer = -1;   // the dispatcher's
    int32_t produced = -1;  // samples per output channel
    int32_t consumed = -1;  // bytes of the frame
};

class Decoder {
public:
    explicit Decoder(AEffect* effect) : m_effect(effect) {}
    AEffect* effect() const { return m_effect; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);

    // Block size, sample rate, arrangements 1 in and `channels` out, resume: true when the arrangement is taken.
    bool prepare(int32_t channels, float sampleRate = 48000, int32_t blockSize = 4096);
    // One frame through variable-I/O processing; outputs[j] may be null. capacity: room per output as the
    // codec module declares it (bytes of its channel buffers, 4096 floats each).
    Result decode(const Bytes& frame, float** outputs, int32_t capacity = 4096 * 4);
    Result decode(const Bytes& frame, Outputs& out) { return decode(frame, out.pointers.data()); }
    void setParameter(int32_t index, float value) { m_effect->setParameter(m_effect, index, value); }

private:
    AEffect* m_effect;
};

// The decoder bundle, loaded while this object lives.
class DecoderBundle {
public:
    DecoderBundle();
    DecoderBundle(const DecoderBundle&) = delete;
    DecoderBundle& operator=(const DecoderBundle&) = delete;

    bool loaded() const { return m_entry != nullptr; }
    static std::string executable();  // the bundle's executable
    static bool imageInProcess();     // whether the executable is in the process (loaded by anyone)
    AEffect* openEffect();            // entry function and open; null when the entry answers null
    Decoder open();                   // the same; fails the test when there is no effect
    void close(AEffect* effect);
    void close(const Decoder& decoder) { close(decoder.effect()); }

private:
    ossra::test::PluginBundle m_bundle{DECODER_BUNDLE};
    HyxPluginEntry m_entry = nullptr;
};

// Splits an AC-3 stream (frames back to back, stored word order) into its sync frames.
std::vector<Bytes> splitFrames(const Bytes& stream);

// The frame with the two bytes of every word exchanged.
Bytes exchangeBytes(Bytes frame);

}  // namespace decoder_test

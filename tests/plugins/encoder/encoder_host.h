// A test host for the encoder bundle: loads it from the codec module's resources the way the codec module
// does (bundle, resource map, executable, entry function) and drives one instance through its entry record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hyx/AEffect.h"
#include "plugins/encoder/OssraDigitalHyxOpcodes.h"

#include "tests/support/plugin_bundle.h"

namespace encoder_test {

using Bytes = std::vector<uint8_t>;
using Channels = std::vector<std::vector<float>>;

// The nominal A/52 data rates in kbit/s, rate index 0 to 18.
inline constexpr int kA52Rates[19] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                      192, 224, 256, 320, 384, 448, 512, 576, 640};

// What the host callback answers; tests change it before opening an instance.
struct HostAnswers {
    intptr_t version = 2400;
    bool giveTime = true;     // answer the time request with `time`
    HyxTransportInfo time{};  // time-code rate 3 (30 frames per second) unless a test sets another
    HostAnswers() { time.timeCodeRate = 3; }
};
extern HostAnswers hostAnswers;

class EncoderHost {
public:
    EncoderHost();   // opens one instance (fails the test when it cannot)
    ~EncoderHost();  // closes it and unloads the bundle
    EncoderHost(const EncoderHost&) = delete;
    EncoderHost& operator=(const EncoderHost&) = delete;

    // The record the loaded bundle's entry function answers, or null.
    static AEffect* openEntry(const ossra::test::PluginBundle& bundle);

    AEffect* effect = nullptr;

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
    void set(int32_t index, float native);  // "ByteOrder" as its host value, the others native
    float get(int32_t index);               // native ("ByteOrder" as its host value)
    intptr_t vendor(int32_t selector, float opt = 0, int32_t index = 0);

    // Sample rate, block size 1536, an arrangement of `channels` inputs (typed 1 << i as the codec module
    // types them, or all untyped) and one output, resume.
    void prepare(double sampleRate, int32_t channels, bool typed = true);

    // One variable-I/O call; the bytes land in `out` (resized to the capacity). Answers the produced count.
    int32_t process(const std::vector<const float*>& inputs, int32_t count, Bytes& out, int32_t capacity = 36864);
    // The whole signal in blocks of `block` samples, then a flush; the stream returned.
    Bytes encode(const Channels& channels, int32_t block = 1536);

    Bytes bank();
    bool setBank(const Bytes& bank);

private:
    ossra::test::PluginBundle m_bundle{ENCODER_BUNDLE};
};

// Speaker arrangement of `channels` inputs with the given types.
std::vector<uint8_t> arrangement(const std::vector<int32_t>& types);

}  // namespace encoder_test

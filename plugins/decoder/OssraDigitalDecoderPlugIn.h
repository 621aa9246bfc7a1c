// The AC-3 decoder effect plug-in: 1 input that carries one AC-3 sync frame as bytes, up to 6 float outputs
// in the stream's channel layout (variable-I/O processing only; contract in OssraDigitalDecoderAlgo.h),
// 5 parameters none of which the host sees, 10 programs kept as chunks.
//
// Sequence: main_macho -> initialize (table, programs) -> set sample rate (new algorithm) -> block size ->
// speaker arrangements (1 in, N out) -> resume (new algorithm when anything changed) -> processVariableIo per
// frame -> suspend -> close. The outputs written are the first N of the output arrangement, or of the pins
// the host reports connected when that is fewer. No editor unless NewEditor is called (the plug-in never calls
// it): without one every call that would reach an editor does nothing.
// No thread of its own, no locks.
#pragma once

#include <cstdint>

#include "pluginlib/CPluginBasis.h"
#include "plugins/decoder/OssraDigitalDecoderAlgo.h"

namespace ossra_decoder {

inline constexpr int32_t kUniqueId = hyxFourCC("ODDe");
inline constexpr int32_t kInputs = 1;
inline constexpr int32_t kOutputs = 6;
inline constexpr int32_t kPrograms = 10;
inline constexpr int32_t kPlugCategory = 7;

class OssraDigitalDecoderPlugIn : public CPluginBasis {
public:
    explicit OssraDigitalDecoderPlugIn(HyxHostCallback host);
    ~OssraDigitalDecoderPlugIn() override;

    void process(float**, float**, int32_t) override {}
    void suspend() override;
    void resume() override;
    int32_t getPlugCategory() override { return kPlugCategory; }
    bool processVariableIo(HyxVariableIo* io) override;
    bool setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output) override;
    bool initialize() override;
    void initAlgo() override;
    void initUI() override {}

    // Makes the editor, which becomes the effect's; nothing in the plug-in calls it.
    virtual void NewEditor();
    virtual void NewAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs);

private:
    OssraDigitalDecoderAlgo* m_pAlgo = nullptr;
    int32_t m_nOutputChannels = kOutputs;  // channel count of the last output arrangement
};

}  // namespace ossra_decoder

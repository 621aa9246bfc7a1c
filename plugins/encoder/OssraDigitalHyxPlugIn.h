// The AC-3 encoder effect plug-in: 6 inputs of float audio, 1 output that carries packed AC-3 frames as bytes
// (variable-I/O processing only), 23 parameters of which "ByteOrder" is host-visible, 10 programs kept as
// chunks, and the vendor calls 'kvCA' + 'OrTi' (time-code origin), 'AC3i' (output into a WAVE file) and
// 'BiRa' (output byte rate).
//
// Sequence: main_macho -> initialize (table, programs) -> set sample rate (new algorithm) -> block size ->
// speaker arrangements -> resume (new algorithm if the arrangement changed; collection starts over) ->
// processVariableIo ... (0 samples flushes) -> suspend -> close. initialize makes the editor
// (OssraDigitalHyxEditor), which the effect owns. No thread of its own, no locks.
#pragma once

#include <cstdint>

#include "pluginlib/CPluginBasis.h"
#include "plugins/encoder/OssraDigitalHyxAlgo.h"

namespace ossra_encoder {

class OssraDigitalHyxEditor;

inline constexpr int32_t kUniqueId = hyxFourCC("ODEn");
inline constexpr int32_t kInputs = 6;
inline constexpr int32_t kOutputs = 1;
inline constexpr int32_t kPrograms = 10;
inline constexpr int32_t kPlugCategory = 7;

inline constexpr int32_t kVendorIndex = hyxFourCC("kvCA");
inline constexpr int32_t kVendorOriginTime = hyxFourCC("OrTi");  // opt: origin in seconds
inline constexpr int32_t kVendorWaveOutput = hyxFourCC("AC3i");
inline constexpr int32_t kVendorByteRate = hyxFourCC("BiRa");  // answers the output bytes per second

class OssraDigitalHyxPlugIn : public CPluginBasis {
public:
    explicit OssraDigitalHyxPlugIn(HyxHostCallback host);
    ~OssraDigitalHyxPlugIn() override;

    void process(float**, float**, int32_t) override {}
    void processReplacing(float**, float**, int32_t) override {}
    void suspend() override;
    void resume() override;
    int32_t getPlugCategory() override { return kPlugCategory; }
    bool processVariableIo(HyxVariableIo* io) override;
    bool setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output) override;
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;
    bool initialize() override;
    void initAlgo() override;
    void initUI() override {}
    bool hostChanged() override { return false; }

    // Makes the editor, which becomes the effect's; nothing without the parameter table.
    virtual void NewEditor();
    virtual void NewAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs);

private:
    int32_t byteRate();
    OssraDigitalHyxEditor* editor() const;

    OssraDigitalHyxAlgo* m_pAlgo = nullptr;
    int32_t m_nSpeakerType[kSpeakerTypes] = {};
    int32_t m_nInputChannels = 0;
    int32_t m_nOutputChannels = 0;
    bool m_bHaveArrangement = false;
};

}  // namespace ossra_encoder

// The encoder plug-in's processing object: collects blocks of 1 to 1536 samples per channel into frames of
// 1536, runs the engine on each (de-emphasis when enabled, the surround phase function in the modes with
// surround channels, then the frame encode) and returns the packed AC-3 frame as bytes.
//
// Output contract (variable-I/O processing): output channel 0 is a byte buffer. A call writes at most one
// frame, two on a flush, each a complete A/52 sync frame of 16-bit words, most significant byte first,
// preceded by the 16-byte time-stamp header when "ByteOrder" asks for it. The answer is the bytes written;
// 0 when no frame was completed, for the first frame after a start (it holds only the encoder's latency) and
// for a negative count; -1 for a count above 1536, a sample rate the encoder does not code, or an output
// capacity (when declared, non-zero) too small for what the call must write; nothing is then taken or written.
// The decoded stream lines up with the input: input sample n is decoded sample n (the LFE channel aside).
//
// Sequence: construct (at the plug-in's sample rate) -> SetChannelDescribtion -> SetSMPTE_FrameRate ->
// setParameter -> onStartProcessing -> processSamplesVarIo ... (count 0 flushes) -> destruction.
// Processing thread only; setParameter runs at the start of each processing call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/encoder/encoder_engine.h"
#include "pluginlib/CAlgoBasis.h"
#include "plugins/encoder/OssraDigitalHyxOpcodes.h"
#include "plugins/encoder/TimeCode.h"
#include "plugins/encoder/TimeStampHeader.h"

namespace ossra_encoder {

inline constexpr int32_t kFrameSamples = 1536;
inline constexpr int32_t kMaxChannels = 6;
inline constexpr int32_t kSpeakerTypes = 8;

class OssraDigitalHyxAlgo : public CAlgoBasis {
public:
    OssraDigitalHyxAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs, int32_t blockSize);
    ~OssraDigitalHyxAlgo() override;

    void setParameter(COpcodesBasis* table) override;  // takes over the modified parameters
    void getParameter(COpcodesBasis*) override {}
    int32_t getGroupDelay() override { return 0; }
    int32_t onStartProcessing() override;  // a new stream: empty collection, first frame dropped
    int32_t onStopProcessing() override { return 0; }
    void processCollector(float**, float**, int32_t) override {}

    // Input i feeds the slot whose speaker type (hyx/AEffect.h: L 1, C 4, R 2, Ls 16, Rs 32, LFE 8) it has; the
    // slots left take the untyped inputs (type 0 or 64 and above) in the order L, C, R, Ls, Rs, LFE.
    void SetChannelDescribtion(const int32_t types[kSpeakerTypes]);

    // inputs: one pointer per collected channel (a null pointer, or a null array, is silence); count 0 flushes.
    // capacity: bytes of outputs[0], 0 when the host does not say.
    int32_t processSamplesVarIo(float** inputs, float** outputs, int32_t count, int32_t capacity = 0);

    void SetTimeCode(float seconds) { m_timeCode.setOrigin(seconds); }
    void SetSMPTE_FrameRate(int32_t code) { m_timeCode.setRate(code); }

private:
    int32_t rateIndexForEngine() const;
    int32_t frameBytesAtMost() const;
    void startCollection();
    void takeFrame();
    void fillSlots();                   // the frame at the front of the FIFOs into the slots, as doubles
    int32_t encodeFrame(uint8_t* out);  // the slots' frame
    void runAuxFunction(int16_t function, ossra::enc::AUX_PARAM_LIST& list, uint16_t modeword, int32_t length);
    int32_t setting(int32_t parameter) const { return m_nSetting[parameter - kCenterMixLevel]; }

    ossra::enc::EncoderStatePtr m_engine;  // this object's own engine state
    ossra::enc::OSSRA_SIP m_sipOut{};      // the engine's last answer
    ossra::enc::AUX_PARAM_LIST m_deemphList{};
    ossra::enc::AUX_PARAM_LIST m_phaseList{};
    ossra::enc::ENC_PARAM_LIST m_encList{};
    int16_t m_bsiWords[6] = {};
    int32_t m_bRateSupported = 0;
    int32_t m_nPadBit = 0;

    // Per channel slot (L, C, R, Ls, Rs, LFE) the frame as doubles, which the auxiliary functions change in
    // place; every slot has its buffer, so a slot no input feeds is silence.
    std::vector<double> m_slotSamples;
    double* m_ppSlot[kMaxChannels] = {};
    int32_t m_nSlotInput[kMaxChannels];  // input channel feeding each slot, -1 for none

    std::vector<float> m_fifo;  // per channel, samples waiting for the next frame; a frame is taken from the front
    float* m_ppFifo[kMaxChannels] = {};
    int32_t m_nFifoFill = 0;
    bool m_bPrefillPending = true;  // the latency pre-fill depends on the coding mode: set at the first call
    int32_t m_nBacklog = 0;         // samples owed to the output: the first frame's latency plus input not yet encoded
    bool m_bHaveInput = false;      // input arrived since the start (a flush without any writes nothing)

    int32_t m_nFscod = 0;
    int32_t m_nSampleRate;
    int16_t m_nStride[kMaxChannels] = {1, 1, 1, 1, 1, 1};
    int16_t m_nModifier[kMaxChannels] = {};
    std::vector<uint16_t> m_outWords;  // the engine's frame
    TimeStampHeader m_header;
    int64_t m_nActualWords441 = 0;  // 44.1 kHz padding: words written x 44100
    int64_t m_nIdealWords441 = 0;   // kbit/s x 96000 per frame

    int32_t m_nAcmod = 0;
    int32_t m_nRateIndex = 0;
    int32_t m_nBsmod = 0;
    int32_t m_nDialnorm = 0;
    int32_t m_nLfeOn = 0;
    int32_t m_nSetting[16] = {};  // parameters 6 to 21
    int32_t m_bTimeStampHeader = 0;
    TimeCode m_timeCode;

    int32_t m_nChannels;
    int32_t m_nFramesSinceStart = 0;
};

}  // namespace ossra_encoder

// The decoder plug-in's processing object: one AC-3 sync frame in, its 1536 samples per channel out. It checks
// the sync word, asks the engine for the frame information, checks both CRCs (the second after blocks 0 and
// 1) and decodes the six blocks into the channel layout of the first frame it delivered after a start.
//
// Variable-I/O contract: inputs[0] holds one whole sync frame of `count` bytes (no time-stamp header), its
// words in stream order (0B 77 ...) or byte-exchanged (77 0B ...). The answer is 1536 with *consumed :=
// count, the outputs then carrying the channels L, C, R, Ls (or S), Rs of the layout, those it has, in that
// order (channel 1 and channel 2 for 1+1), then the LFE; full scale +-1.0. A refused frame answers 0 with
// *consumed := 0 and writes nothing: no bytes, more than the largest frame (3840 bytes), fewer than its
// header states, no sync word, frame information refused, a CRC failed, a block failed, or an output capacity
// (when declared, non-zero) below 1536. Only the first `outputs` (the constructor's count) outputs are
// written, and no null one.
//
// Sequence: construct (resets the engine) -> setParameter -> onStartProcessing (a new stream: the next
// delivered frame fixes the layout) -> processSamplesVarIo per frame -> destruction. Processing thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/common/mode_tables.h"
#include "pluginlib/CAlgoBasis.h"
#include "plugins/decoder/engine/decoder_engine.h"

namespace ossra_decoder {

inline constexpr int32_t kFrameSamples = 1536;
inline constexpr int32_t kMaxFrameBytes = 3840;           // the largest A/52 frame: 640 kbit/s at 32 kHz
inline constexpr int32_t kSlots = ossra::common::kSlots;  // engine channel slots (engine/common/mode_tables.h)

class OssraDigitalDecoderAlgo : public CAlgoBasis {
public:
    OssraDigitalDecoderAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs, int32_t blockSize);
    ~OssraDigitalDecoderAlgo() override;

    void setParameter(COpcodesBasis* table) override;  // takes over the modified parameters
    void getParameter(COpcodesBasis*) override {}
    int32_t getGroupDelay() override { return 0; }
    int32_t onStartProcessing() override;
    int32_t onStopProcessing() override { return 0; }
    void processCollector(float**, float**, int32_t) override {}

    // capacity: samples of room in each output, 0 when the host does not say. consumed may be null.
    int32_t processSamplesVarIo(float** inputs, float** outputs, int32_t count, int32_t* consumed,
                                int32_t capacity = 0);

private:
    bool decodeFrame(const float* const* inputs, int32_t count, int32_t capacity);
    bool takeFrame(const uint8_t* bytes, int32_t count);
    bool checkCrc(int32_t firstWord, int32_t words, int16_t start);
    void packOutputs(float** outputs) const;

    ossra::dec::DecStatePtr m_engine;  // this object's own engine state
    ossra::dec::OSSRA_SIP m_sipIn{};
    ossra::dec::OSSRA_SIP m_sipOut{};
    ossra::dec::DEC_INFO_LIST m_infoList{};
    const uint16_t* m_pInfoOut = nullptr;
    ossra::dec::DEC_CRC_LIST m_crcList{};
    ossra::dec::DEC_PARAM_LIST m_decList{};

    // The parameters. "LFE", "ACM" and "KCM" are kept only: the outputs follow the stream, and the engine has
    // no karaoke setting.
    int32_t m_nLfe = 0;
    int32_t m_nAcm = 0;
    int32_t m_nKcm = 0;
    int32_t m_nDrc = 0;   // compression mode
    int32_t m_nDmrm = 0;  // dual-mono mode
    int32_t m_nCrcStatus = 0;
    int32_t m_nErrorFlag = 0;
    int32_t m_nStreamAcmod = 0;
    int32_t m_nStreamLfeOn = 0;
    int32_t m_nFramesSinceStart = 0;  // 1 once a delivered frame has fixed the layout
    int32_t m_nOutputsConnected;      // outputs the host gave buffers for

    // The frame as 16-bit words, most significant byte first; words past the input are zero.
    std::array<uint16_t, kMaxFrameBytes / 2> m_frameWords{};
    // Per engine slot the frame's 1536 decoded samples.
    std::vector<double> m_blockSamples;
    double* m_ppBlock[kSlots] = {};
    double* m_ppBlockOut[kSlots] = {};  // the slots' positions of the block being decoded
};

}  // namespace ossra_decoder

// CAlgoBasis: the base of a plug-in's algorithm object. It holds the channel counts, the sample rate, the
// output buffers and a bypass delay line, and offers a generic block-processing frame with silence
// detection (the algorithm stops after a stretch of digital silence and starts again with the signal),
// bypass with latency compensation, and accumulating or replacing output.
//
// Sequence: the plug-in makes it in initAlgo -> setParameter(table) with the modified parameters ->
// onStartProcessing on resume -> processSamples per block (or the plug-in's own processing) ->
// onStopProcessing on suspend. Processing thread only; no locks.
#pragma once

#include <cstdint>

#include "pluginlib/standardLib/CBypass.h"

class COpcodesBasis;

class CAlgoBasis {
public:
    CAlgoBasis(int32_t inputCount, int32_t sampleRate, int32_t outputCount, int32_t blockSize);  // 0 outputs: as inputs
    virtual ~CAlgoBasis();

    CAlgoBasis(const CAlgoBasis&) = delete;
    CAlgoBasis& operator=(const CAlgoBasis&) = delete;

    virtual void setParameter(COpcodesBasis*) {}  // takes over the modified parameters
    virtual void getParameter(COpcodesBasis*) {}  // writes computed values back
    virtual int32_t getGroupDelay() { return 0; }
    virtual int32_t onStartProcessing();
    virtual int32_t onStopProcessing() { return 0; }
    virtual int32_t setBypass(bool bypass);
    // One block of n samples per channel; calls longer than the block size run block by block.
    virtual void processSamples(float** inputs, float** outputs, int32_t sampleFrames, bool accumulate);
    virtual void processCollector(float** inputs, float** outputs, int32_t sampleFrames) = 0;

    bool isStopped() const { return m_bStopped != 0; }

protected:
    void processBlock(int32_t offset, int32_t n, bool accumulate);

    standardLib::CBypass<float>* m_pBypass;
    float** m_ppOutputBuffers = nullptr;  // [outputs][block size]
    float m_fSampleRate;
    int32_t m_nSilenceLimit;
    int32_t m_nSilentSamples = 0;
    int32_t m_nInputs;
    int32_t m_nOutputs;
    int32_t m_nBlockSize;
    int16_t m_nStoppedCount = 0;
    uint8_t m_bStopped = 0;
    uint8_t m_bBypass = 0;
    uint8_t m_bSilenceDetection = 0;     // option of a derived algorithm
    uint8_t m_bLatencyCompensation = 0;  // option of a derived algorithm

private:
    standardLib::CBuffer<float*> m_inputSlice;
    float** m_ppInputs = nullptr;
    float** m_ppOutputs = nullptr;
};

// CProcessSamplesBasis: the abstract sample processor of the signal-processing library. Every form of
// processing ends in processSamples(in, out, n), which a concrete processor overrides.
#pragma once

#include <cstdint>

#include "pluginlib/standardLib/CBuffer.h"

namespace standardLib {

template <typename T>
class CProcessSamplesBasis {
public:
    CProcessSamplesBasis(int32_t inputCount, int32_t outputCount, int32_t defaultCount, float setting);
    virtual ~CProcessSamplesBasis() = default;

    virtual void processOneSample(T* inOut) { processOneSample(inOut, inOut); }
    virtual void processOneSample(T* in, T* out);  // one sample per channel
    virtual void processSamples(T** inOut, int32_t n) { processSamples(inOut, inOut, n); }
    virtual void processSamples(T** in, T** out, int32_t n);  // must be overridden
    virtual void processSamples(T** inOut);                   // the default sample count
    virtual void processSamples(T** in, T** out);
    virtual void processWithOffset(T** in, int32_t inOffset, T** out, int32_t outOffset, int32_t n);
    virtual int32_t getDelay() { return 0; }
    virtual void reset() {}

protected:
    int32_t m_nInputs;
    int32_t m_nOutputs;
    float m_fSetting;
    int32_t m_nDefaultCount;  // -1: none
    CBuffer<T*> m_inputPointers;
    CBuffer<T*> m_outputPointers;
};

}  // namespace standardLib

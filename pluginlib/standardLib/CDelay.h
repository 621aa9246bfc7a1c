// CDelay: a ring-buffer delay of up to (not including) its maximum delay, per channel. The output is the
// input delayed by the set delay; in and out may be the same buffers.
#pragma once

#include "pluginlib/standardLib/CProcessSamplesBasis.h"

namespace standardLib {

template <typename T>
class CDelay : public CProcessSamplesBasis<T> {
public:
    CDelay(int32_t channels, int32_t maximumDelay);  // the delay starts at the maximum

    using CProcessSamplesBasis<T>::processOneSample;
    using CProcessSamplesBasis<T>::processSamples;
    void processOneSample(T* in, T* out) override;
    void processSamples(T** in, T** out, int32_t n) override;
    int32_t getDelay() override { return m_nDelay; }
    void reset() override;  // clears the ring

    void setDelay(int32_t delay);  // 0 <= delay < maximum delay, otherwise a consistency failure; clears the ring
    void writeToRingbuffer(T** source, int32_t offset, int32_t n);
    void readFromRingbuffer(T** destination, int32_t offset, int32_t n);

protected:
    void copyRing(T** buffers, int32_t offset, int32_t n, int32_t& position, bool intoRing);

    int32_t m_nChannels;
    int32_t m_nRingLength;
    int32_t m_nReadPosition = 0;
    int32_t m_nWritePosition;
    int32_t m_nDelay;
    CBuffer2D<T> m_ring;
};

}  // namespace standardLib

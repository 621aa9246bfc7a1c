// CBypass: a switchable delay line. Active, the output is the input delayed by the set delay; inactive, the
// delay line keeps running on the input while the output stays untouched, so switching on is seamless.
#pragma once

#include "pluginlib/standardLib/CDelay.h"

namespace standardLib {

template <typename T>
class CBypass : public CDelay<T> {
public:
    CBypass(int32_t channels, int32_t maximumDelay, int32_t blockSize);

    using CDelay<T>::processSamples;
    void processSamples(T** in, T** out, int32_t n) override;
    void setActive(bool active) { m_bActive = active ? 1 : 0; }
    bool isActive() const { return m_bActive != 0; }

protected:
    CBuffer2D<T> m_scratch;
    int32_t m_nBlockSize;
    CBuffer<T*> m_inputSlice;
    uint8_t m_bActive = 0;
};

}  // namespace standardLib

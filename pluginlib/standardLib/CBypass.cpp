/*
 * Hands a call straight to CDelay when active, and otherwise runs the same delay line into a
 * scratch buffer whose contents are never delivered.
 */
#include "pluginlib/standardLib/CBypass.h"

#include <algorithm>

namespace standardLib {

// A block size below 1 becomes 1, as a step of 0 would keep the loop in processSamples from
// ending.
template <typename T>
CBypass<T>::CBypass(int32_t channels, int32_t maximumDelay, int32_t blockSize)
    : CDelay<T>(channels, maximumDelay), m_scratch(channels, std::max(blockSize, 1)),
      m_nBlockSize(std::max(blockSize, 1)), m_inputSlice(channels) {}

template <typename T>
void CBypass<T>::processSamples(T** in, T** out, int32_t n) {
    if (m_bActive) {
        CDelay<T>::processSamples(in, out, n);
        return;
    }
    // The scratch holds one block; a longer call runs through it block by block.
    for (int32_t done = 0; done < n; done += m_nBlockSize) {
        // With blocks of 64 and n = 150, the steps are 64, 64 and 22 samples.
        int32_t k = std::min(m_nBlockSize, n - done);
        for (int32_t c = 0; c < this->m_nChannels; ++c) m_inputSlice[c] = in[c] + done;
        CDelay<T>::processSamples(m_inputSlice, m_scratch, k);
    }
}

template class CBypass<float>;

}  // namespace standardLib

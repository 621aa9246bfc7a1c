/*
 * Delays each channel by keeping the read position of a ring m_nDelay samples behind the write
 * position. processSamples and processOneSample advance both positions equally, which keeps that
 * distance; a direct call of writeToRingbuffer or readFromRingbuffer moves just one of them, so
 * the caller has to balance the two.
 */
#include "pluginlib/standardLib/CDelay.h"

#include <algorithm>

#include "pluginlib/standardLib/Assertion.h"

namespace standardLib {

// A maximum of 4 gives a ring of 8 with write position 4 and read position 0, a distance of 4. The
// maximum also becomes the base class's default sample count.
template <typename T>
CDelay<T>::CDelay(int32_t channels, int32_t maximumDelay)
    : CProcessSamplesBasis<T>(channels, channels, maximumDelay, -1), m_nChannels(channels),
      m_nRingLength(2 * std::max(maximumDelay, 0)), m_nWritePosition(std::max(maximumDelay, 0)),
      m_nDelay(std::max(maximumDelay, 0)), m_ring(channels, 2 * std::max(maximumDelay, 0)) {}

template <typename T>
void CDelay<T>::reset() {
    m_ring.set(T{});
}

template <typename T>
void CDelay<T>::setDelay(int32_t delay) {
    if (delay < 0 || delay >= m_nRingLength / 2) failedAssertion("CDelay", 51);
    m_nDelay = delay;
    // Adding the ring length keeps the sum from going negative: length 8, write position 2 and
    // delay 3 give 7.
    m_nReadPosition = (m_nRingLength + m_nWritePosition - delay) % m_nRingLength;
    reset();
}

// Copies n samples per channel between the ring at `position` (advanced, wrapping) and `buffers` at offset.
template <typename T>
void CDelay<T>::copyRing(T** buffers, int32_t offset, int32_t n, int32_t& position, bool intoRing) {
    while (n > 0) {
        // A run stops at the ring's end: length 8, position 6 and n = 5 copy 2 samples, then 3
        // from position 0.
        int32_t k = std::min(n, m_nRingLength - position);
        for (int32_t c = 0; c < m_nChannels; ++c) {
            if (intoRing) {
                copyReal(buffers[c] + offset, m_ring[c] + position, k);
            } else {
                copyReal(m_ring[c] + position, buffers[c] + offset, k);
            }
        }
        n -= k;
        position = (position + k) % m_nRingLength;
        offset += k;
    }
}

template <typename T>
void CDelay<T>::writeToRingbuffer(T** source, int32_t offset, int32_t n) {
    copyRing(source, offset, n, m_nWritePosition, true);
}

template <typename T>
void CDelay<T>::readFromRingbuffer(T** destination, int32_t offset, int32_t n) {
    copyRing(destination, offset, n, m_nReadPosition, false);
}

template <typename T>
void CDelay<T>::processSamples(T** in, T** out, int32_t n) {
    if (n <= 0) return;
    // Only the last m inputs enter the ring. With delay 3 and n = 5, in[2..4] are stored, in[0..1]
    // move to out[3..4], and the three samples stored before fill out[0..2]. The ring is written
    // first because the move may overwrite the input when in and out are the same buffers.
    int32_t m = std::min(n, m_nDelay);
    writeToRingbuffer(in, n - m, m);
    if (m < n) {
        for (int32_t c = 0; c < m_nChannels; ++c) move(in[c], out[c] + m, n - m);
    }
    readFromRingbuffer(out, 0, m);
}

template <typename T>
void CDelay<T>::processOneSample(T* in, T* out) {
    if (m_nRingLength == 0) {  // a delay line of no length passes straight through
        for (int32_t c = 0; c < m_nChannels; ++c) out[c] = in[c];
        return;
    }
    for (int32_t c = 0; c < m_nChannels; ++c) {
        // Writing before reading lets a delay of 0 return the current input.
        m_ring[c][m_nWritePosition] = in[c];
        out[c] = m_ring[c][m_nReadPosition];
    }
    m_nWritePosition = (m_nWritePosition + 1) % m_nRingLength;
    m_nReadPosition = (m_nReadPosition + 1) % m_nRingLength;
}

template class CDelay<float>;

}  // namespace standardLib

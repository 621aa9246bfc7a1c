// Owned buffers of the signal-processing library: CBuffer, an array of channel pointers, and CBuffer2D, a
// [channels][frames] block of samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pluginlib/standardLib/BufferFunctions.h"

namespace standardLib {

// The conversion to P* lets a CBuffer<T*> be passed where a T** is expected; an empty buffer gives
// null. resize discards the old entries and may invalidate pointers taken earlier. operator[] does
// not check its index.
template <typename P>
class CBuffer {
public:
    explicit CBuffer(int32_t count = 0) { resize(count); }
    void resize(int32_t count) { m_entries.assign(static_cast<size_t>(count > 0 ? count : 0), P{}); }
    void set(P value) { m_entries.assign(m_entries.size(), value); }
    P& operator[](int32_t i) { return m_entries[static_cast<size_t>(i)]; }
    operator P*() { return m_entries.empty() ? nullptr : m_entries.data(); }

private:
    std::vector<P> m_entries;
};

// Each channel is an allocation of its own, so samples are contiguous within a channel but not
// across channels. Copying is deleted because two owners would free the same block.
template <typename T>
class CBuffer2D {
public:
    CBuffer2D() = default;
    CBuffer2D(int32_t channels, int32_t frames) { resize(channels, frames); }
    ~CBuffer2D() { deleteBuffer2D(m_ppData, m_nChannels); }
    CBuffer2D(const CBuffer2D&) = delete;
    CBuffer2D& operator=(const CBuffer2D&) = delete;

    // The old block is freed first, with its own channel count, and its samples are lost. If the
    // allocation fails, both counts become 0 and set does nothing.
    void resize(int32_t channels, int32_t frames) {
        deleteBuffer2D(m_ppData, m_nChannels);
        newBuffer2D(m_ppData, channels, frames);
        m_nChannels = m_ppData != nullptr ? channels : 0;
        m_nFrames = m_ppData != nullptr ? frames : 0;
    }
    void set(T value) {
        for (int32_t c = 0; c < m_nChannels; ++c) {
            for (int32_t k = 0; k < m_nFrames; ++k) m_ppData[c][k] = value;
        }
    }
    T* operator[](int32_t channel) { return m_ppData[channel]; }
    operator T**() { return m_ppData; }

private:
    T** m_ppData = nullptr;
    int32_t m_nChannels = 0;
    int32_t m_nFrames = 0;
};

}  // namespace standardLib

/*
 * Runs a derived algorithm over audio of any length in blocks no longer than its own buffers.
 * processSamples() first decides from the input whether the algorithm is stopped or running, then
 * hands each slice to processBlock(). There the collector, or a plain copy while stopped, fills
 * the output buffers, the bypass works on them if latency compensation is on, and the result is
 * copied or added to the caller's outputs. The slice and channel pointers are members, so one
 * object serves one call at a time.
 */
#include "pluginlib/CAlgoBasis.h"

#include <algorithm>

#include "pluginlib/Version.h"

// The silence limit starts at a tenth of a second. The block size is at least 1, since the loop in
// processSamples() advances by it.
CAlgoBasis::CAlgoBasis(int32_t inputCount, int32_t sampleRate, int32_t outputCount, int32_t blockSize)
    : m_pBypass(new standardLib::CBypass<float>(inputCount, sampleRate, blockSize)),
      m_fSampleRate(static_cast<float>(sampleRate)), m_nSilenceLimit(sampleRate / 10), m_nInputs(inputCount),
      m_nOutputs(outputCount == 0 ? inputCount : outputCount), m_nBlockSize(std::max(blockSize, 1)),
      m_inputSlice(inputCount) {
    standardLib::newBuffer2D(m_ppOutputBuffers, m_nOutputs, m_nBlockSize);
}

CAlgoBasis::~CAlgoBasis() {
    standardLib::deleteBuffer2D(m_ppOutputBuffers, m_nOutputs);
    delete m_pBypass;
}

int32_t CAlgoBasis::onStartProcessing() {
    int32_t groupDelay = getGroupDelay();
    // The limit only grows: the algorithm must not stop while delayed signal is still on its way
    // out.
    if (m_nSilenceLimit < groupDelay) m_nSilenceLimit = groupDelay;
    if (m_bLatencyCompensation) m_pBypass->setDelay(groupDelay);
    return 0;
}

int32_t CAlgoBasis::setBypass(bool bypass) {
    if (m_bLatencyCompensation) m_pBypass->setActive(bypass);
    m_bBypass = bypass ? 1 : 0;
    return 0;
}

void CAlgoBasis::processSamples(float** inputs, float** outputs, int32_t sampleFrames, bool accumulate) {
    if (inputs == nullptr || outputs == nullptr || sampleFrames <= 0 || m_ppOutputBuffers == nullptr) return;

    bool silent = false;
    if (m_bSilenceDetection) {
        silent = true;
        for (int32_t c = 0; c < m_nInputs && silent; ++c) {
            silent = std::all_of(inputs[c], inputs[c] + sampleFrames, [](float x) { return x == 0.0f; });
        }
    }
    if (silent) {
        m_nSilentSamples += sampleFrames;
        // At 48000 Hz the limit is 4800 samples, so with calls of 512 frames the tenth silent one
        // (5120) stops the algorithm. The count check keeps later silent calls from stopping it
        // again.
        if (m_nSilentSamples > m_nSilenceLimit && m_nStoppedCount == 0) {
            onStopProcessing();
            m_bStopped = 1;
            ++m_nStoppedCount;
        }
    } else {
        m_nSilentSamples = 0;
        if (m_bStopped) {
            // Restarted before the blocks below run, so the call that brings the signal back
            // already goes through the collector.
            onStartProcessing();
            m_bStopped = 0;
            --m_nStoppedCount;
        }
    }

    m_ppInputs = inputs;
    m_ppOutputs = outputs;
    // With a block size of 512, 1100 frames run as 512, 512 and 76.
    for (int32_t offset = 0; offset < sampleFrames; offset += m_nBlockSize) {
        processBlock(offset, std::min(m_nBlockSize, sampleFrames - offset), accumulate);
    }
}

void CAlgoBasis::processBlock(int32_t offset, int32_t n, bool accumulate) {
    for (int32_t c = 0; c < m_nInputs; ++c) m_inputSlice[c] = m_ppInputs[c] + offset;
    if (m_nStoppedCount == 0) {
        processCollector(m_inputSlice, m_ppOutputBuffers, n);
    } else {
        // Pass-through while stopped; outputs without an input of their own stay silent.
        for (int32_t c = 0; c < m_nOutputs; ++c) {
            if (c < m_nInputs) {
                standardLib::copyReal(m_inputSlice[c], m_ppOutputBuffers[c], n);
            } else {
                std::fill(m_ppOutputBuffers[c], m_ppOutputBuffers[c] + n, 0.0f);
            }
        }
    }
    if (m_bLatencyCompensation) m_pBypass->processSamples(m_inputSlice, m_ppOutputBuffers, n);

    for (int32_t c = 0; c < m_nOutputs; ++c) {
        float* out = m_ppOutputs[c] + offset;
        if (accumulate) {
            // When adding, outputs beyond the last input take the last input's buffer: with one
            // input and two outputs, both add buffer 0.
            const float* buffer = m_ppOutputBuffers[std::max(0, std::min(c, m_nInputs - 1))];
            for (int32_t k = 0; k < n; ++k) out[k] += buffer[k];
        } else {
            standardLib::copyReal(m_ppOutputBuffers[c], out, n);
        }
    }
}

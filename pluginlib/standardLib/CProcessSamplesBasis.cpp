/*
 * Turns the shorter forms of processing into calls of the virtual processSamples(in, out, n),
 * which this class itself answers with a failed assertion. processOneSample and processWithOffset
 * build their channel pointers in two tables kept by the object, so an override reached through
 * them must not call them again on the same object while it still uses the pointers it was given.
 */
#include "pluginlib/standardLib/CProcessSamplesBasis.h"

#include "pluginlib/standardLib/Assertion.h"

namespace standardLib {

template <typename T>
CProcessSamplesBasis<T>::CProcessSamplesBasis(int32_t inputCount, int32_t outputCount, int32_t defaultCount,
                                              float setting)
    : m_nInputs(inputCount), m_nOutputs(outputCount), m_fSetting(setting), m_nDefaultCount(defaultCount),
      m_inputPointers(inputCount), m_outputPointers(outputCount) {}

template <typename T>
void CProcessSamplesBasis<T>::processOneSample(T* in, T* out) {
    // One sample per channel is presented as channels of length 1: channel i starts at in + i.
    for (int32_t i = 0; i < m_nInputs; ++i) m_inputPointers[i] = in + i;
    for (int32_t i = 0; i < m_nOutputs; ++i) m_outputPointers[i] = out + i;
    processSamples(m_inputPointers, m_outputPointers, 1);
}

template <typename T>
void CProcessSamplesBasis<T>::processSamples(T** inOut) {
    if (m_nDefaultCount < 0) failedAssertion("CProcessSamplesBasis", 56);
    processSamples(inOut, inOut, m_nDefaultCount);
}

template <typename T>
void CProcessSamplesBasis<T>::processSamples(T** in, T** out) {
    if (m_nDefaultCount < 0) failedAssertion("CProcessSamplesBasis", 61);
    processSamples(in, out, m_nDefaultCount);
}

template <typename T>
void CProcessSamplesBasis<T>::processSamples(T**, T**, int32_t) {
    failedAssertion("CProcessSamplesBasis", 66);
}

template <typename T>
void CProcessSamplesBasis<T>::processWithOffset(T** in, int32_t inOffset, T** out, int32_t outOffset, int32_t n) {
    // The offsets go into the object's own tables, so the caller's pointer arrays stay unchanged.
    for (int32_t i = 0; i < m_nInputs; ++i) m_inputPointers[i] = in[i] + inOffset;
    for (int32_t i = 0; i < m_nOutputs; ++i) m_outputPointers[i] = out[i] + outOffset;
    processSamples(m_inputPointers, m_outputPointers, n);
}

template class CProcessSamplesBasis<float>;

}  // namespace standardLib

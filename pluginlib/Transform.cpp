/*
 * Maps values along a straight line, and back, from one stored factor and the range ends. The
 * logarithmic mode stores the destination ends as base-10 logarithms, runs the same line on them
 * and converts only the value going out or coming in. The constructor picks scaling, forward and
 * reverse methods together, because each pair of conversions relies on the form in which its own
 * scaling method stored the ends.
 */
#include "pluginlib/Transform.h"

#include <cmath>

namespace {

// Logarithm and power in double precision, rounded to single precision.
float logTen(float x) { return static_cast<float>(std::log10(static_cast<double>(x))); }
float powerOfTen(float x) { return static_cast<float>(std::pow(10.0, static_cast<double>(x))); }

}  // namespace

Transform::Transform(bool logarithmic)
    : m_pProcess(logarithmic ? &Transform::ProcessSampleLog : &Transform::ProcessSampleLin),
      m_pRevProcess(logarithmic ? &Transform::RevProcessSampleLog : &Transform::RevProcessSampleLin),
      m_pSetScaling(logarithmic ? &Transform::ChangeScalingLog : &Transform::ChangeScaling) {}

bool Transform::ChangeScaling(float srcMin, float srcMax, float dstMin, float dstMax) {
    m_fSrcMin = srcMin;
    m_fSrcMax = srcMax;
    m_fDstMin = dstMin;
    m_fDstMax = dstMax;
    const float source = srcMax - srcMin;
    m_fFactor = source == 0 ? 1.0f : (dstMax - dstMin) / source;
    return true;
}

bool Transform::ChangeScalingLog(float srcMin, float srcMax, float dstMin, float dstMax) {
    // No logarithm of such an end: the mapping would give infinities and NaNs.
    if (!(dstMin > 0) || !(dstMax > 0)) return false;
    m_fSrcMin = srcMin;
    m_fSrcMax = srcMax;
    m_fDstMin = logTen(dstMin);
    m_fDstMax = logTen(dstMax);
    const float source = srcMax - srcMin;
    m_fFactor = source == 0 ? 1.0f : (m_fDstMax - m_fDstMin) / source;
    return true;
}

float Transform::ProcessSampleLin(const float& x) { return m_fFactor * (x - m_fSrcMin) + m_fDstMin; }

// Source 0..1 onto 20..20000 gives factor 3, so 0.5 becomes 10^(1.5 + 1.301), about 632.
float Transform::ProcessSampleLog(const float& x) { return powerOfTen(m_fFactor * (x - m_fSrcMin) + m_fDstMin); }

float Transform::RevProcessSampleLin(const float& y) {
    return m_fFactor == 0 ? m_fSrcMin : m_fSrcMin + (y - m_fDstMin) / m_fFactor;
}

float Transform::RevProcessSampleLog(const float& y) {
    // Needs y above 0: the logarithm of 0 is minus infinity, that of a negative number NaN.
    return m_fFactor == 0 ? m_fSrcMin : m_fSrcMin + (logTen(y) - m_fDstMin) / m_fFactor;
}

// Transform: maps a value from a source range to a destination range and back, linearly or logarithmically
// (the mode is chosen once, at construction). SetScaling must come before the first conversion. Values
// outside the source range are extrapolated, not clamped.
//
// Linear:      y = factor (x - srcMin) + dstMin,            factor = (dstMax - dstMin) / (srcMax - srcMin)
// Logarithmic: y = 10^(factor (x - srcMin) + log10 dstMin), factor = (log10 dstMax - log10 dstMin) / (srcMax - srcMin)
// An empty source range takes factor 1; with an empty destination range the reverse mapping has no answer
// and gives the source minimum. A logarithmic range needs both destination ends above 0.
#pragma once

class Transform {
public:
    explicit Transform(bool logarithmic);
    virtual ~Transform() = default;

    virtual float ProcessSample(const float& x) { return (this->*m_pProcess)(x); }
    virtual float RevProcessSample(const float& y) { return (this->*m_pRevProcess)(y); }
    // False, with the scaling as it was, for a logarithmic destination end at or below 0.
    virtual bool SetScaling(float srcMin, float srcMax, float dstMin, float dstMax) {
        return (this->*m_pSetScaling)(srcMin, srcMax, dstMin, dstMax);
    }
    virtual float GetSrcMin() { return m_fSrcMin; }
    virtual float GetSrcMax() { return m_fSrcMax; }

    virtual float ProcessSampleLin(const float& x);
    virtual float ProcessSampleLog(const float& x);
    virtual float RevProcessSampleLin(const float& y);
    virtual float RevProcessSampleLog(const float& y);
    virtual bool ChangeScaling(float srcMin, float srcMax, float dstMin, float dstMax);
    virtual bool ChangeScalingLog(float srcMin, float srcMax, float dstMin, float dstMax);

private:
    float m_fSrcMin = 0;
    float m_fSrcMax = 1;
    float m_fDstMin = 0;  // logarithmic: its base-10 logarithm
    float m_fDstMax = 1;  // likewise
    float m_fFactor = 1;
    float (Transform::*m_pProcess)(const float&);
    float (Transform::*m_pRevProcess)(const float&);
    bool (Transform::*m_pSetScaling)(float, float, float, float);
};

/*
 * Converts between the linear values callers see and the logarithmic position that the inherited
 * knob stores and drags. Setters clamp, convert with transform2Log and store; getters run
 * transform2Lin on what is stored. Both rely on coefficients from computeScale, which must run
 * after each change of base, minimum or maximum and before the next conversion.
 */
#include "pluginlib/CLogKnob.h"

#include <cmath>

#include "hyx/CFrame.h"

CLogKnob::CLogKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
                   CPoint& offset, float base)
    : CKnob(size, listener, tag, background, handle, offset), m_fBase(base <= 1.0f ? 2.0f : base) {
    computeScale();
    compute();
}

void CLogKnob::computeScale() {
    const double b = m_fBase;
    const double baseMin = std::pow(b, double(m_min));
    const double span = std::pow(b, double(m_max)) - baseMin;
    // With base 2 and range 0..1 the span and k are both 1, so position 0.5 reads as 2^0.5 - 1,
    // about 0.414.
    const double k = (double(m_max) - double(m_min)) / span;
    m_fInvLogBase = float(1.0 / std::log10(b));
    m_fBaseMin = float(baseMin);
    // Equal ends give 0/0, and a power that overflows gives k = 0; either way both factors become
    // 0, which the transforms test for.
    const bool usable = std::isfinite(k) && k != 0.0 && std::isfinite(float(k)) && std::isfinite(m_fBaseMin) &&
                        std::isfinite(float(1.0 / k));
    m_fK = usable ? float(k) : 0.0f;
    m_fInvK = usable ? float(1.0 / k) : 0.0f;
}

float CLogKnob::transform2Log(float linear) {
    if (m_fK == 0.0f) return m_min;
    return float(std::log10((double(linear) - m_min) * m_fInvK + m_fBaseMin) * m_fInvLogBase);
}

float CLogKnob::transform2Lin(float position) {
    if (m_fK == 0.0f) return m_min;
    return float(m_fK * (std::pow(double(m_fBase), double(position)) - m_fBaseMin) + m_min);
}

float CLogKnob::clampLinear(float value) const {
    const float low = std::fmin(m_min, m_max);
    const float high = std::fmax(m_min, m_max);
    return value < low ? low : value > high ? high : value;
}

void CLogKnob::setValue(float value) { storeValue(transform2Log(clampLinear(value))); }
float CLogKnob::getValue() { return transform2Lin(m_value); }

void CLogKnob::setOldValue(float value) {
    const float position = transform2Log(clampLinear(value));
    // NaN passes clampLinear, as both comparisons are false, so it is stopped here and the old
    // position stays.
    if (!std::isnan(position)) m_oldValue = position;
}
float CLogKnob::getOldValue() { return transform2Lin(m_oldValue); }

void CLogKnob::setDefaultValue(float value) {
    const float position = transform2Log(clampLinear(value));
    if (!std::isnan(position)) m_defaultValue = position;
}
float CLogKnob::getDefaultValue() { return transform2Lin(m_defaultValue); }

void CLogKnob::setMin(float value) {
    m_min = value;
    computeScale();
    compute();
}

void CLogKnob::setMax(float value) {
    m_max = value;
    computeScale();
    compute();
}

void CLogKnob::setBase(float base) {
    // Both values are read under the old base, because the stored positions mean something else
    // under the new one.
    const float value = getValue();
    const float defaultValue = getDefaultValue();
    m_fBase = base <= 1.0f ? 2.0f : base;
    computeScale();
    setValue(value);
    setDefaultValue(defaultValue);
}

void CLogKnob::mouse(CDrawContext* context, CPoint& where) {
    // CKnob's drag on the stored position, which makes the knob the frame's edit view; this knob leaves the
    // edit view as it was.
    CFrame* frame = m_frame;
    CView* editView = frame ? frame->getEditView() : nullptr;
    CViewHold hold(editView);
    CKnob::mouse(context, where);
    // Restores the earlier view only if this knob took its place and that view is still in the
    // frame.
    if (frame && frame->getEditView() == this && editView != this)
        frame->setEditView(editView && editView->getFrame() == frame ? editView : nullptr);
}

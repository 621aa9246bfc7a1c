// CLogKnob: a knob on a logarithmic scale. It stores the knob's position, and everything CKnob does with its
// value (handle, dragging, wheel, keys) works on that position, while listeners and the editor see linear
// values: with minimum m, maximum M and base b,
//   position = log_b((x - m) / k + b^m),   x = k (b^position - b^m) + m,   k = (M - m) / (b^M - b^m),
// so m and M are the ends of both scales. A knob whose scale collapses (equal ends, or powers beyond a float)
// reads every value as its minimum. CAnimLogKnob draws it as a film strip. Main (editor) thread.
#pragma once

#include "hyx/CKnob.h"

class CLogKnob : public CKnob {
public:
    // A base of 1 or less is taken as 2.
    CLogKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
             CPoint& offset, float base);

    // As CKnob's, on the position; a command-click restores the default position, and the knob does not
    // become the frame's edit view.
    void mouse(CDrawContext* context, CPoint& where) override;
    // Linear values in, clamped to the range; linear values out.
    void setValue(float value) override;
    float getValue() override;
    void setOldValue(float value) override;
    float getOldValue() override;
    void setDefaultValue(float value) override;
    float getDefaultValue() override;
    // The new end and the coefficients that depend on it; stored positions are not moved.
    void setMin(float value) override;
    void setMax(float value) override;

    // A new base with the same linear value and default shown.
    virtual void setBase(float base);
    virtual float transform2Log(float linear);
    virtual float transform2Lin(float position);

protected:
    void computeScale();
    float clampLinear(float value) const;

    float m_fBase = 2.0f;
    float m_fInvLogBase = 0.0f;  // 1 / log10(base)
    float m_fK = 0.0f;           // 0: the scale collapsed
    float m_fInvK = 0.0f;
    float m_fBaseMin = 1.0f;  // base to the power of the minimum
};

// CAnimLogKnob: a logarithmic knob drawn as a film strip. The strip (its background) stacks `images` pictures
// of `imageHeight` from the top; the knob's position, a fraction 0..1 of the strip, picks the picture that
// holds it (so the control's minimum and maximum are expected to be 0 and 1). A position beyond the strip
// shows the last picture. Main (editor) thread.
#pragma once

#include "pluginlib/CLogKnob.h"

class CAnimLogKnob : public CLogKnob {
public:
    CAnimLogKnob(const CRect& size, CControlListener* listener, long tag, long images, long imageHeight, CBitmap* strip,
                 CPoint& offset, float base);

    void draw(CDrawContext* context) override;

protected:
    int32_t m_nImages;
    int32_t m_nImageHeight;
    bool m_bInverseStrip = false;  // the strip runs from the maximum down
};

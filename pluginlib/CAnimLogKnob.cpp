/*
 * Draws a knob by turning its value into the vertical offset of one picture in a film strip.
 */
#include "pluginlib/CAnimLogKnob.h"

#include <algorithm>

CAnimLogKnob::CAnimLogKnob(const CRect& size, CControlListener* listener, long tag, long images, long imageHeight,
                           CBitmap* strip, CPoint& offset, float base)
    : CLogKnob(size, listener, tag, strip, nullptr, offset, base), m_nImages(int32_t(images)),
      m_nImageHeight(int32_t(imageHeight)) {
    setInsetValue(0);
}

void CAnimLogKnob::draw(CDrawContext* context) {
    // A negative value draws nothing, yet the control still counts as drawn.
    if (m_value >= 0.0f) {
        int32_t y = 0;
        if (m_nImageHeight > 0 && m_nImages > 1) {
            const int64_t span = int64_t(m_nImageHeight) * (m_nImages - 1);
            const float fraction = std::min(m_bInverseStrip ? 1.0f - m_value : m_value, 1.0f);
            const int64_t at = std::clamp<int64_t>(int64_t(fraction * float(span)), 0, span);
            // With 64 pictures of height 40 the span is 2520; value 0.5 gives 1260, and 1260 / 40
            // = 31 whole pictures, so y is 1240.
            y = int32_t(at / m_nImageHeight * m_nImageHeight);  // the start of the picture that holds it
        }
        drawBackground(context, CPoint(0, y));
    }
    setDirty(false);
}

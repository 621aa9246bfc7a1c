/*
 * Turns the knob's value into the top of one sub-picture and draws the background from there. A
 * negative value, one that is not a number or a strip of one picture gives the first picture.
 */
#include "hyx/CAnimKnob.h"

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPictures, long pictureHeight,
                     CBitmap* background, CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), m_subPictures(subPictures),
      m_pictureHeight(pictureHeight) {
    m_inset = 0;
}

void CAnimKnob::draw(CDrawContext* context) {
    long y = 0;
    if (m_value >= 0 && m_pictureHeight > 0 && m_subPictures > 1) {
        // A value beyond the strip shows its last picture.
        const long last = m_pictureHeight * (m_subPictures - 1);
        // With 5 pictures of height 40, a value of 0.6 gives 96, cut down to 80, the third
        // picture; the last one needs the full 160. The comparison comes before the conversion
        // because a float too large for long has no defined result.
        const float position = m_value * float(m_pictureHeight) * float(m_subPictures - 1);
        y = position >= float(last) ? last : long(position);
        y -= y % m_pictureHeight;
    }
    drawBackground(context, CPoint(0, y));
    setDirty(false);
}

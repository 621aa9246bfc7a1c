/*
 * Shows one picture of a vertical strip by moving the background offset down a whole number of
 * pictures.
 */
#include "hyx/CMovieBitmap.h"

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPictures,
                           long pictureHeight, CBitmap* background, CPoint& offset)
    : CControl(size, listener, tag, background), m_offset(offset), m_subPictures(subPictures),
      m_pictureHeight(pictureHeight) {}

void CMovieBitmap::draw(CDrawContext* context) {
    if (m_value > 1.0f) m_value = 1.0f;
    CPoint where = m_offset;
    // Rounded to the nearest picture: with 5 of 20 pixels each, 0.6 gives long(0.5 + 2.4) = 2, an
    // offset of 40.
    if (m_value > 0.0f && m_subPictures > 1)
        where.v += int32_t(m_pictureHeight * long(0.5f + m_value * float(m_subPictures - 1)));
    drawBackground(context, where);
    setDirty(false);
}

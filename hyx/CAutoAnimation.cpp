/*
 * Steps through a film strip by pixel offset. The value is the only record of the current picture:
 * pictureIndex turns it into a number, and the two step methods turn the neighbouring number back
 * into an offset. They neither redraw nor tell the listener; the changed value makes the control
 * read dirty.
 */
#include "hyx/CAutoAnimation.h"

#include "hyx/CDrawContext.h"

CAutoAnimation::CAutoAnimation(const CRect& size, CControlListener* listener, long tag, long subPictures,
                               long pictureHeight, CBitmap* background, CPoint& offset)
    : CControl(size, listener, tag, background), m_offset(offset), m_subPictures(subPictures),
      m_pictureHeight(pictureHeight), m_totalHeight(subPictures * pictureHeight) {}

long CAutoAnimation::pictureIndex() const {
    // Written as a negated comparison so that a value that is not a number also gives picture 0.
    if (m_pictureHeight <= 0 || m_subPictures <= 0 || !(m_value > 0.0f)) return 0;
    const float index = m_value / float(m_pictureHeight);
    return index >= float(m_subPictures - 1) ? m_subPictures - 1 : long(index);
}

void CAutoAnimation::draw(CDrawContext* context) {
    if (!m_open) return;
    long offset = long(m_value);
    const long last = m_totalHeight - m_pictureHeight;
    if (!(m_value >= 0.0f)) offset = 0;
    if (m_value > float(last)) offset = last > 0 ? last : 0;  // beyond the strip: its last picture
    drawBackground(context, CPoint(m_offset.h, m_offset.v + offset));
    setDirty(false);
}

void CAutoAnimation::mouse(CDrawContext* context, CPoint&) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    if (!m_open) {
        m_value = 0.0f;
        openWindow();
        // The value may already have been 0, so the control is marked dirty explicitly to get the
        // opened strip drawn.
        setDirty(true);
        if (m_listener) m_listener->valueChanged(context, this);
    } else {
        m_value = 0.0f;
        // Must come before closeWindow, since draw does nothing once the strip is closed.
        draw(context);
        closeWindow();
    }
}

void CAutoAnimation::openWindow() { m_open = true; }
void CAutoAnimation::closeWindow() { m_open = false; }

void CAutoAnimation::nextPixmap() {
    if (m_subPictures <= 0) return;
    // With 4 pictures of height 30, offset 90 is picture 3, and (3 + 1) % 4 leads back to offset
    // 0.
    m_value = float(((pictureIndex() + 1) % m_subPictures) * m_pictureHeight);
}

void CAutoAnimation::previousPixmap() {
    if (m_subPictures <= 0) return;
    // The count is added first so that picture 0 does not step to -1: (0 + 4 - 1) % 4 is 3.
    m_value = float(((pictureIndex() + m_subPictures - 1) % m_subPictures) * m_pictureHeight);
}

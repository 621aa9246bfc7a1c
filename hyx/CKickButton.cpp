/*
 * Follows a press in a loop inside mouse, which returns only when the button state changes; the
 * value set there picks the picture that draw shows.
 */
#include "hyx/CKickButton.h"

#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, long pictureHeight,
                         CBitmap* background, CPoint& offset)
    : CControl(size, listener, tag, background), m_offset(offset), m_pictureHeight(pictureHeight) {}

void CKickButton::draw(CDrawContext* context) {
    bounceValue();
    CPoint where = m_offset;
    // With a picture height of 20 and no offset, value 0 draws from row 0 and any other value from
    // row 20.
    if (m_value != 0.0f) where.v += int32_t(m_pictureHeight);
    drawBackground(context, where);
    setDirty(false);
}

void CKickButton::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) return;
    long buttons = context->getMouseButtons();
    if (!(buttons & kMouseLeft)) return;
    const float atMouseDown = m_value;
    const float pressed = atMouseDown == 0.0f ? 1.0f : 0.0f;
    if (buttons == kMouseLeft) {
        if (m_frame) m_frame->beginEdit(tag);
        do {
            m_value = m_size.pointInside(where) ? pressed : atMouseDown;
            notifyIfDirty(context);
            context->getMouseLocation(where);
            doIdleStuff();
        } while (context->getMouseButtons() == kMouseLeft);
        // The loop tests for equality, so pressing a modifier or a second button ends the hold
        // just as a release does.
        if (m_frame) m_frame->endEdit(tag);
    } else {
        m_value = pressed;
        if (m_listener) m_listener->valueChanged(context, this);
    }
    m_value = 0.0f;
    if (m_listener) m_listener->valueChanged(context, this);
}

/*
 * Runs the toggle's whole press inside one call of mouse, which loops until the left button is up.
 * The value changes as the pointer crosses the edge, and draw picks the picture from that value,
 * so each change is drawn at once. The frame gets beginEdit and endEdit as a pair around the loop,
 * before the listener can hear of the result.
 */
#include "pluginlib/CRollOverButton.h"

#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

CRollOverButton::CRollOverButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                                 CBitmap* backgroundOver, CBitmap* handle, CBitmap* handleOver, int drawMode,
                                 unsigned char alpha)
    : CRollOverControl(size, listener, tag, background, backgroundOver, handle, handleOver, drawMode, alpha) {}

void CRollOverButton::draw(CDrawContext* context) {
    if (!m_background || !m_pBackgroundOver || !m_pHandle || !m_pHandleOver) return;
    // Hover pictures are held back during a press, so the user sees the plain picture of the value
    // that a release would leave.
    const bool hovering = m_bMouseInside && !m_bTracking;
    CBitmap* picture =
        m_value == 1.0f ? (hovering ? m_pHandleOver : m_pHandle) : (hovering ? m_pBackgroundOver : m_background);
    drawBitmap(picture, context, m_size, m_bitmapOffset);
    setDirty(false);
}

void CRollOverButton::drawBitmap(CBitmap* bitmap, CDrawContext* context, CRect rect, CPoint offset) {
    switch (m_nDrawMode) {
        case 0: bitmap->draw(context, rect, offset); break;
        case 1: bitmap->drawTransparent(context, rect, offset); break;
        case 2: bitmap->drawAlphaBlend(context, rect, offset, m_alpha); break;
        default: break;
    }
}

void CRollOverButton::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    const float resting = m_value;
    // The cast cuts off the fraction: a resting 0.7 counts as off and turns to 1, while 1 turns to
    // 0.
    const float toggled = static_cast<long>(resting) != 0 ? 0.0f : 1.0f;
    m_bTracking = true;
    m_value = toggled;
    draw(context);
    if (m_frame) m_frame->beginEdit(tag);
    bool wasInside = true;
    long buttons;
    do {
        buttons = context->getMouseButtons();
        context->getMouseLocation(where);
        const bool inside = hitTest(where);
        if (inside != wasInside) {
            wasInside = inside;
            m_value = inside ? toggled : resting;
            draw(context);
        }
        doIdleStuff();
    } while (buttons & kMouseLeft);
    if (m_frame) m_frame->endEdit(tag);
    context->getMouseLocation(where);
    // The position is read afresh after the loop, so this test settles the value, not the last
    // crossing seen while the button was down.
    if (hitTest(where)) {
        m_value = toggled;
        draw(context);
        if (m_listener) m_listener->valueChanged(context, this);
    } else {
        m_value = resting;
        draw(context);
    }
    m_bTracking = false;
}

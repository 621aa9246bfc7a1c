/*
 * Handles a press in a loop of its own that lasts until the mouse buttons are up, then drops the
 * value to 0.
 */
#include "pluginlib/CButtonKick.h"

#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

namespace {
constexpr long kAnyButton = kMouseLeft | kMouseMiddle | kMouseRight;
}

CButtonKick::CButtonKick(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
                         CPoint& offset)
    : CButtonOnOff(size, listener, tag, background, handle, offset) {}

void CButtonKick::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    const float resting = m_value;
    // Worked out once before the loop, so moving in and out switches between two fixed values.
    const float pressed = resting == 0.0f ? 1.0f : 0.0f;
    if (context->getMouseButtons() & kMouseLeft) {
        if (m_frame) m_frame->beginEdit(tag);
        do {
            m_value = m_size.pointInside(where) ? pressed : resting;
            if (isDirty()) tellListener(context);
            context->getMouseLocation(where);
            doIdleStuff();
        } while (context->getMouseButtons() & kAnyButton);
        if (m_frame) m_frame->endEdit(tag);
    } else {
        // Reached when the second look finds the left button up: from 0 the listener hears 1 here,
        // then 0 below.
        m_value = m_value == 0.0f ? 1.0f : 0.0f;
        tellListener(context);
    }
    // Also taken when the button rested at 1, so a kick always ends at 0.
    m_value = 0.0f;
    tellListener(context);
}

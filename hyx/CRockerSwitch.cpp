/*
 * Reports the pressed half of the switch as -1 or 1 and springs back to 0. mouse polls the buttons
 * in its own loop between beginEdit and endEdit, while onWheel does one press and release without
 * a loop. draw turns the value into an offset into the background.
 */
#include "hyx/CRockerSwitch.h"

#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, long tag, long pictureHeight,
                             CBitmap* background, CPoint& offset, long style)
    : CControl(size, listener, tag, background), m_offset(offset), m_pictureHeight(pictureHeight), m_style(style) {}

void CRockerSwitch::draw(CDrawContext* context) {
    CPoint where = m_offset;
    // With pictures 20 high the offset grows by 40 for 1 and by 20 for 0; other values, -1
    // included, show the top picture.
    if (m_value == 1.0f)
        where.v += int32_t(2 * m_pictureHeight);
    else if (m_value == 0.0f)
        where.v += int32_t(m_pictureHeight);
    drawBackground(context, where);
    setDirty(false);
}

void CRockerSwitch::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    const float atMouseDown = m_value;
    // Both halves include the middle line; the first is tested first, so a point there reads -1.
    CRect first = m_size, second = m_size;
    if (m_style & 1) {
        first.right = second.left = int32_t(m_size.left + m_size.width() / 2);
    } else {
        first.bottom = second.top = int32_t(m_size.top + m_size.height() / 2);
    }
    if (m_frame) m_frame->beginEdit(tag);
    do {
        if (first.pointInside(where))
            m_value = -1.0f;
        else if (second.pointInside(where))
            m_value = 1.0f;
        else
            m_value = atMouseDown;
        notifyIfDirty(context);
        context->getMouseLocation(where);
        doIdleStuff();
    } while (context->getMouseButtons() != 0);
    if (m_frame) m_frame->endEdit(tag);
    m_value = 0.0f;
    if (m_listener) m_listener->valueChanged(context, this);
}

bool CRockerSwitch::onWheel(CDrawContext* context, const CPoint&, float distance) {
    if (!getMouseEnabled()) return false;
    m_value = distance > 0 ? -1.0f : 1.0f;
    notifyIfDirty(context);
    m_value = 0.0f;
    if (m_listener) m_listener->valueChanged(context, this);
    return true;
}

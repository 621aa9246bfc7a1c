/*
 * Switches a control between two pictures on a left click, drawing the new state before the
 * listener hears of it.
 */
#include "pluginlib/CButtonOnOff.h"

#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"

CButtonOnOff::CButtonOnOff(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           CBitmap* handle, CPoint& offset)
    : CControl(size, listener, tag, background), m_backgroundOffset(offset), m_handle(handle) {
    // The reference taken here is given back in the destructor; both allow a null handle.
    if (m_handle) m_handle->remember();
}

CButtonOnOff::~CButtonOnOff() {
    if (m_handle) m_handle->forget();
}

void CButtonOnOff::draw(CDrawContext* context) {
    if (!m_background || !m_handle) return;
    if (m_value == 0.0f)
        drawPicture(m_background, context, m_size, m_backgroundOffset);
    else
        drawPicture(m_handle, context, m_size, CPoint(0, 0));
    setDirty(false);
}

void CButtonOnOff::mouse(CDrawContext* context, CPoint&) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    // The cast cuts the fraction: 0.5 counts as off and a click makes it 1, although draw() shows
    // the handle for it.
    m_value = static_cast<long>(m_value) != 0 ? 0.0f : 1.0f;
    draw(context);
    tellListener(context);
}

void CButtonOnOff::tellListener(CDrawContext* context) {
    if (m_listener) m_listener->valueChanged(context, this);
}

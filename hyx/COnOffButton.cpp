/*
 * A left click flips the value and tells the listener; draw picks the picture from the value, so a
 * bitmap 40 pixels high is shown from row 20 unless the value is 0.
 */
#include "hyx/COnOffButton.h"

#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CControl(size, listener, tag, background) {}

void COnOffButton::draw(CDrawContext* context) {
    if (m_background) drawBackground(context, CPoint(0, m_value == 0.0f ? 0 : m_background->height / 2));
    setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint&) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    m_value = long(m_value) != 0 ? 0.0f : 1.0f;
    doIdleStuff();
    if (m_listener) m_listener->valueChanged(context, this);
}

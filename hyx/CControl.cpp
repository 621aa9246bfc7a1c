/*
 * Holds a control's value beside the value last drawn, and gives the derived controls their common
 * input steps. Wheel and key steps follow one path: storeValue, bounceValue, then notifyIfDirty,
 * so the listener sees a value already brought into range. Nothing here draws; the difference
 * between the two values is what later brings the redraw.
 */
#include "hyx/CControl.h"

#include <cmath>

#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "platform/events.h"

namespace {

constexpr uint8_t kKeyModifierShift = 1;  // bit of HyxKeyCode::modifier

}  // namespace

CControl::CControl(const CRect& size, CControlListener* listener, long tag_, CBitmap* background)
    : CView(size), tag(tag_), m_listener(listener), m_background(background) {
    setTransparency(false);
    setMouseEnabled(true);
    if (m_background) m_background->remember();
}

CControl::~CControl() {
    if (m_background) m_background->forget();
}

bool CControl::isDirty() { return m_oldValue != m_value || CView::isDirty(); }

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    // The old value only has to differ from the current one, so -1 serves unless the value is
    // itself -1.
    if (state)
        m_oldValue = m_value == -1.0f ? 0.0f : -1.0f;
    else
        m_oldValue = m_value;
}

void CControl::doIdleStuff() {
    if (m_frame) m_frame->doIdleStuff();
}

void CControl::setValue(float value) { storeValue(value); }
float CControl::getValue() { return m_value; }
void CControl::setMin(float value) { m_min = value; }
float CControl::getMin() { return m_min; }
void CControl::setMax(float value) { m_max = value; }
float CControl::getMax() { return m_max; }
void CControl::setOldValue(float value) { m_oldValue = value; }
float CControl::getOldValue() { return m_oldValue; }
void CControl::setDefaultValue(float value) { m_defaultValue = value; }
float CControl::getDefaultValue() { return m_defaultValue; }
void CControl::setTag(long value) { tag = value; }

void CControl::setBackground(CBitmap* background) {
    // The new bitmap is remembered before the old one is forgotten. If both are the same bitmap
    // and this control holds its last reference, the other order would delete it while still in
    // use.
    if (background) background->remember();
    if (m_background) m_background->forget();
    m_background = background;
}

CBitmap* CControl::getBackground() { return m_background; }
void CControl::setWheelInc(float value) { m_wheelInc = value; }
float CControl::getWheelInc() { return m_wheelInc; }

void CControl::bounceValue() {
    if (m_value > m_max)
        m_value = m_max;
    else if (m_value < m_min)
        m_value = m_min;
}

void CControl::notifyIfDirty(CDrawContext* context) {
    // The old value is left as it is, so the control stays dirty until it is drawn, and further
    // calls before then tell the listener again.
    if (m_listener && isDirty()) m_listener->valueChanged(context, this);
}

void CControl::storeValue(float value) {
    // A stored NaN would differ from every old value, itself included, so the control would read
    // dirty forever, and bounceValue could not bring it back into range.
    if (!std::isnan(value)) m_value = value;
}

void CControl::drawPicture(CBitmap* bitmap, CDrawContext* context, CRect& rect, const CPoint& offset) {
    if (!bitmap) return;
    if (getTransparency())
        bitmap->drawTransparent(context, rect, offset);
    else
        bitmap->draw(context, rect, offset);
}

bool CControl::commandClickRestoresDefault(CDrawContext* context, long buttons) {
    // An exact match, so a further button or modifier, such as shift, makes this an ordinary
    // click. The result is true even if the value already was the default.
    if (buttons != (kMouseLeft | kCommandKey)) return false;
    m_value = m_defaultValue;
    notifyIfDirty(context);
    return true;
}

bool CControl::stepByWheel(CDrawContext* context, float distance) {
    if (!getMouseEnabled()) return false;
    if (CDrawContext::getMouseButtons() & kShiftKey) distance *= 0.1f;
    // From 0.5 with an increment of 0.1, a distance of 1 gives 0.6, or 0.51 with shift. At the
    // maximum, a step up is clamped back and an otherwise undirtied control tells nobody.
    storeValue(m_value + distance * m_wheelInc);
    bounceValue();
    notifyIfDirty(context);
    return true;
}

long CControl::stepByKey(HyxKeyCode& key) {
    float step;
    switch (key.virtualKey) {
        case plat::kVirtualKeyLeft:
        case plat::kVirtualKeyDown: step = -1.0f; break;
        case plat::kVirtualKeyUp:
        case plat::kVirtualKeyRight: step = 1.0f; break;
        default: return -1;
    }
    if (key.modifier & kKeyModifierShift) step *= 0.1f;
    storeValue(m_value + step * m_wheelInc);
    bounceValue();
    notifyIfDirty(nullptr);
    // The key counts as handled even when clamping left the value unchanged.
    return 1;
}

// The drawing context's two mouse functions: they stand on the platform's input state.
#include "hyx/CDrawContext.h"
#include "platform/input.h"
#include "platform/port.h"
#include "platform/window.h"

long CDrawContext::getMouseButtons() {
    long state = 0;
    switch (plat::mouseButton()) {
        case plat::kLeftButton: state |= kMouseLeft; break;
        case plat::kRightButton: state |= kMouseRight; break;
        case plat::kMiddleButton: state |= kMouseMiddle; break;
        default: break;
    }
    const uint32_t modifiers = plat::keyModifiers();
    if (modifiers & plat::kModifierCommand) state |= kCommandKey;
    if (modifiers & plat::kModifierShift) state |= kShiftKey;
    if (modifiers & plat::kModifierOption) state |= kOptionKey;
    if (modifiers & plat::kModifierControl) state |= kControlKey;
    // A control-click is a right click, and says nothing of the control key.
    if ((state & kControlKey) && (state & kMouseLeft)) {
        state &= ~(kControlKey | kMouseLeft);
        state |= kMouseRight;
    }
    return state;
}

void CDrawContext::getMouseLocation(CPoint& p) {
    // The context's own port is made current first: the answer is in its coordinates, whoever drew last.
    plat::Port* saved = plat::currentPort();
    plat::Port* own = m_window ? &m_window->port() : getPort();
    if (own) plat::setCurrentPort(own);
    const plat::Point where = plat::mouseLocationInPort(plat::currentPort());
    plat::setCurrentPort(saved);
    p = CPoint(where.h - m_globalOffset.h, where.v - m_globalOffset.v);
}

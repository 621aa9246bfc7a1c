/*
 * Toggles an overlay between its own rectangle and the splash rectangle. mouse opens and closes it
 * by a click and tells the listener, while unSplash closes it without telling. Both close through
 * restoreSize, which uses a saved size once.
 */
#include "hyx/CSplashScreen.h"

#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                             CRect& splashRect, CPoint& splashOffset)
    : CControl(size, listener, tag, background), m_splashRect(splashRect), m_splashOffset(splashOffset) {}

void CSplashScreen::draw(CDrawContext* context) {
    // A closed splash paints nothing, so what lies beneath stays visible.
    if (m_value != 0.0f) drawBackground(context, m_splashRect, m_splashOffset);
    setDirty(false);
}

void CSplashScreen::restoreSize() {
    if (!m_sizeSaved) return;
    m_size = m_savedSize;
    m_sizeSaved = false;
}

void CSplashScreen::mouse(CDrawContext* context, CPoint&) {
    if (!getMouseEnabled() || !(context->getMouseButtons() & kMouseLeft)) return;
    m_value = m_value == 0.0f ? 1.0f : 0.0f;
    if (m_value == 1.0f) {
        if (m_frame && m_frame->setModalView(this)) {
            // The size must be saved before the splash rectangle replaces it.
            m_savedSize = m_size;
            m_sizeSaved = true;
            m_size = m_splashRect;
            draw(context);
            if (m_listener) m_listener->valueChanged(context, this);
        }
    } else {
        // The old size and the end of modality come before the frame draws, so the editor is
        // painted in its normal state.
        restoreSize();
        if (m_frame) {
            m_frame->setModalView(nullptr);
            m_frame->draw(context);
        }
        if (m_listener) m_listener->valueChanged(context, this);
    }
    setDirty(true);
}

void CSplashScreen::unSplash() {
    setDirty(true);
    m_value = 0.0f;
    restoreSize();
    // Another view's modal state is left alone.
    if (m_frame && m_frame->getModalView() == this) m_frame->setModalView(nullptr);
}

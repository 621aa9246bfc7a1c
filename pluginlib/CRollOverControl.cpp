/*
 * Holds the extra pictures by reference count and keeps the look settings. The constructor
 * remembers each of the three and the destructor forgets each once, so the two must stay matched;
 * a null picture is passed over in both. The background goes to CControl and is not counted here.
 */
#include "pluginlib/CRollOverControl.h"

#include "hyx/CBitmap.h"

namespace {
CBitmap* remembered(CBitmap* bitmap) {
    if (bitmap) bitmap->remember();
    return bitmap;
}
void release(CBitmap* bitmap) {
    if (bitmap) bitmap->forget();
}
}  // namespace

CRollOverControl::CRollOverControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                                   CBitmap* backgroundOver, CBitmap* handle, CBitmap* handleOver, int drawMode,
                                   unsigned char alpha)
    : CControl(size, listener, tag, background), m_pBackgroundOver(remembered(backgroundOver)),
      m_pHandle(remembered(handle)), m_pHandleOver(remembered(handleOver)), m_nDrawMode(drawMode), m_alpha(alpha) {}

CRollOverControl::~CRollOverControl() {
    release(m_pBackgroundOver);
    release(m_pHandle);
    release(m_pHandleOver);
}

// Marks dirty even when the state is unchanged, so a caller that repeats the same value causes a
// redraw each time.
void CRollOverControl::setMouseInside(bool inside) {
    m_bMouseInside = inside;
    setDirty(true);
}

void CRollOverControl::setDrawMode(int mode) {
    m_nDrawMode = mode;
    setDirty(true);
}

void CRollOverControl::setAlpha(unsigned char alpha) {
    m_alpha = alpha;
    setDirty(true);
}

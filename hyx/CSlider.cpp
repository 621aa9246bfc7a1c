/*
 * Maps a value to a handle position and a mouse position back to a value. draw composes background
 * and handle in the offscreen context, in coordinates that start at the control's own corner, and
 * then copies the result into the parent's context. mouse works in the parent's coordinates
 * instead and runs its own loop until the left button is released. Both rest on m_travel, the
 * distance the handle's leading edge can move.
 */
#include "hyx/CSlider.h"

#include "hyx/CBitmap.h"
#include "hyx/CFrame.h"
#include "hyx/COffscreenContext.h"

// m_startPos is kept relative to the control: a horizontal slider whose left edge is 100 and whose
// start position is 110 stores 10.
CSlider::CSlider(const CRect& size, CControlListener* listener, long tag, long startPosition, long endPosition,
                 CBitmap* handle, CBitmap* background, CPoint& offset, long style)
    : CControl(size, listener, tag, background), m_offset(offset), m_handle(handle),
      m_travel(endPosition - startPosition), m_style(style),
      m_startPos(startPosition - ((style & kSliderHorizontal) ? size.left : size.top)), m_controlWidth(size.width()),
      m_controlHeight(size.height()) {
    m_freeClick = true;
    setDrawTransparentHandle(true);
    if (m_handle) {
        m_handle->remember();
        m_handleWidth = m_handle->width;
        m_handleHeight = m_handle->height;
    }
    CPoint zero(0, 0);
    // This must follow the reading of the handle's size, because the largest position is computed
    // from it.
    setOffsetHandle(zero);
    m_zoomFactor = 10.0f;
}

CSlider::~CSlider() {
    delete m_offscreen;
    if (m_handle) m_handle->forget();
}

bool CSlider::attached(CView*) {
    // A draw before attachment may already have made an offscreen context, so the old one is
    // deleted before it is replaced.
    delete m_offscreen;
    m_offscreen = new COffscreenContext(m_frame, m_controlWidth, m_controlHeight, kBlackCColor);
    return true;
}

bool CSlider::removed(CView*) {
    delete m_offscreen;
    m_offscreen = nullptr;
    return true;
}

void CSlider::setDrawTransparentHandle(bool state) { m_drawTransparentHandle = state; }
void CSlider::setFreeClick(bool state) { m_freeClick = state; }
bool CSlider::getFreeClick() { return m_freeClick; }

// The largest position bounds the handle's far edge, not its leading one: with a smallest position
// of 0, a handle 20 wide and a travel of 100 it is 120.
void CSlider::setOffsetHandle(CPoint& offset) {
    m_offsetHandle = offset;
    if (horizontal()) {
        m_minPos = offset.h + m_startPos;
        m_maxPos = m_minPos + m_handleWidth + m_travel;
    } else {
        m_minPos = offset.v + m_startPos;
        m_maxPos = m_minPos + m_handleHeight + m_travel;
    }
}

void CSlider::setHandle(CBitmap* handle) {
    if (m_handle) m_handle->forget();
    m_handle = handle;
    if (m_handle) {
        m_handle->remember();
        m_handleWidth = m_handle->width;
        m_handleHeight = m_handle->height;
    }
}

CBitmap* CSlider::getHandle() { return m_handle; }
void CSlider::setZoomFactor(float value) { m_zoomFactor = value; }
float CSlider::getZoomFactor() { return m_zoomFactor; }

void CSlider::draw(CDrawContext* context) {
    // Drawn while removed (or never attached): the offscreen is made now.
    if (!m_offscreen) m_offscreen = new COffscreenContext(m_frame, m_controlWidth, m_controlHeight, kBlackCColor);
    // With a travel of 200 and a value of 0.25 this gives 50 when drawing from the start and 150
    // otherwise; fractions of a pixel are dropped.
    const long along = long(drawnFraction() * float(m_travel));
    CRect all(0, 0, m_controlWidth, m_controlHeight);
    if (m_background) m_background->draw(m_offscreen, all, m_offset);

    CRect handle;
    if (horizontal()) {
        handle.top = m_offsetHandle.v;
        handle.bottom = int32_t(handle.top + m_handleHeight);
        handle.left = int32_t(m_offsetHandle.h + along);
        if (handle.left < m_minPos) handle.left = int32_t(m_minPos);
        handle.right = int32_t(handle.left + m_handleWidth);
        // The far edge is cut at the limit rather than the handle moved back, so the rectangle can
        // become narrower than the handle.
        if (handle.right > m_maxPos) handle.right = int32_t(m_maxPos);
    } else {
        handle.left = m_offsetHandle.h;
        handle.right = int32_t(handle.left + m_handleWidth);
        handle.top = int32_t(m_offsetHandle.v + along);
        if (handle.top < m_minPos) handle.top = int32_t(m_minPos);
        handle.bottom = int32_t(handle.top + m_handleHeight);
        if (handle.bottom > m_maxPos) handle.bottom = int32_t(m_maxPos);
    }
    if (m_handle) {
        if (m_drawTransparentHandle)
            m_handle->drawTransparent(m_offscreen, handle, CPoint(0, 0));
        else
            m_handle->draw(m_offscreen, handle, CPoint(0, 0));
    }
    m_offscreen->copyFrom(context, m_size, CPoint(0, 0));
    setDirty(false);
}

void CSlider::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) return;
    long buttons = context->getMouseButtons();
    // This comes before the test for the left button, and a click it takes starts no drag.
    if (commandClickRestoresDefault(context, buttons)) return;
    if (!(buttons & kMouseLeft)) return;
    // The drag below divides by the travel.
    if (m_travel == 0) return;  // nothing to drag along

    // delta becomes the mouse position that reads as 0 before any inversion; it starts at the
    // track's origin, and the grab point within the handle is added below.
    long delta = horizontal() ? m_size.left + m_offsetHandle.h : m_size.top + m_offsetHandle.v;
    if (!m_freeClick) {
        const long along = long(drawnFraction() * float(m_travel));
        CRect handle;
        long leading;
        if (horizontal()) {
            leading = m_size.left + m_offsetHandle.h + along;
            handle = CRect(leading, m_size.top + m_offsetHandle.v, leading + m_handleWidth,
                           m_size.top + m_offsetHandle.v + m_handleHeight);
        } else {
            leading = m_size.top + m_offsetHandle.v + along;
            handle = CRect(m_size.left + m_offsetHandle.h, leading, m_size.left + m_offsetHandle.h + m_handleWidth,
                           leading + m_handleHeight);
        }
        if (!handle.pointInside(where)) return;
        // Keeps the grabbed point under the mouse. With the origin at 100, the handle drawn at 150
        // and a click at 155, delta is 105, and over a travel of 200 the click reads 0.25, which
        // is where the handle already stood.
        delta += (horizontal() ? where.h : where.v) - leading;
    } else {
        // Takes the middle of the handle as grab point: with the origin at 100 and a handle 20
        // wide delta is 109, so over a travel of 200 the mouse at 209 reads 0.5.
        delta += (horizontal() ? m_handleWidth : m_handleHeight) / 2 - 1;
    }

    if (m_frame) {
        m_frame->beginEdit(tag);
        m_frame->setEditView(this);
    }
    float reference = m_value;
    long remembered = buttons;
    while ((buttons = context->getMouseButtons()) & kMouseLeft) {
        // The reference follows the value while shift is up and freezes when shift goes down;
        // another change of buttons or modifiers during shift takes a new one.
        if (buttons & kShiftKey) {
            if (buttons != remembered) {
                reference = m_value;
                remembered = buttons;
            }
        } else {
            reference = m_value;
        }
        float value = float((horizontal() ? where.h : where.v) - delta) / float(m_travel);
        if (m_style & kSliderInvertsDrag) value = 1.0f - value;
        // With a reference of 0.5 and a zoom factor of 10, a mouse position that reads 0.7 gives
        // 0.52.
        if (buttons & kShiftKey) value = reference + (value - reference) / m_zoomFactor;
        storeValue(value);
        bounceValue();
        notifyIfDirty(context);
        context->getMouseLocation(where);
        doIdleStuff();
    }
    // The returns above all come before beginEdit, so each edit that was begun is ended here.
    if (m_frame) m_frame->endEdit(tag);
}

long CSlider::onKeyDown(HyxKeyCode& key) { return stepByKey(key); }

bool CSlider::onWheel(CDrawContext* context, const CPoint&, float distance) { return stepByWheel(context, distance); }

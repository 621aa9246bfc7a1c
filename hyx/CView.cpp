/*
 * Supplies the neutral behaviour that derived views build on: events are declined, focus changes
 * are ignored and drawing shows nothing. Changes to a view set its dirty mark, which a later
 * update turns into one draw, while redraw goes through the frame at once.
 */
#include "hyx/CView.h"

#include "hyx/CFrame.h"

CView::CView(const CRect& size) : m_size(size), m_mouseableArea(size) {}

CView::~CView() = default;

void CView::draw(CDrawContext*) { setDirty(false); }

void CView::drawRect(CDrawContext* context, CRect&) { draw(context); }

// A rectangle is turned down only when it lies wholly to one side. A view whose right is 10 still
// accepts an update whose left is 10.
bool CView::checkUpdate(CRect& update) {
    return update.left <= m_size.right && update.right >= m_size.left && update.top <= m_size.bottom &&
           update.bottom >= m_size.top;
}

void CView::mouse(CDrawContext*, CPoint&) {}

void CView::update(CDrawContext* context) {
    if (isDirty()) {
        draw(context);
        // Cleared here too, since an override of draw need not do it; CVuMeter::draw, for one,
        // does not.
        setDirty(false);
    }
}

long CView::notify(CView*, const char*) { return 0; }

long CView::onKeyDown(HyxKeyCode&) { return -1; }

long CView::onKeyUp(HyxKeyCode&) { return -1; }

bool CView::onDrop(void**, long, long, CPoint&) { return false; }

bool CView::onWheel(CDrawContext*, const CPoint&, float) { return false; }

void CView::looseFocus(CDrawContext*) {}

void CView::takeFocus(CDrawContext*) {}

bool CView::isDirty() { return m_dirty; }

void CView::setDirty(bool state) { m_dirty = state; }

void CView::setMouseEnabled(bool state) { m_mouseEnabled = state; }

bool CView::getMouseEnabled() { return m_mouseEnabled; }

void CView::setMouseableArea(const CRect& rect) { m_mouseableArea = rect; }

CRect& CView::getMouseableArea(CRect& rect) {
    rect = m_mouseableArea;
    return rect;
}

bool CView::hitTest(const CPoint& where) { return m_size.pointInside(where); }

void CView::setTransparency(bool state) { m_transparency = state; }

bool CView::getTransparency() { return m_transparency; }

void CView::setViewSize(CRect& rect) {
    m_size = rect;
    setDirty(true);
}

CRect& CView::getViewSize(CRect& rect) {
    rect = m_size;
    return rect;
}

void CView::setParent(CFrame* frame) { m_frame = frame; }

void CView::setParentView(CView* view) { m_parentView = view; }

AEffGUIEditor* CView::getEditor() { return m_frame ? m_frame->getEditor() : nullptr; }

bool CView::removed(CView*) { return true; }

bool CView::attached(CView*) { return true; }

void CView::forget() {
    // The count is tested before it is lowered, so a forget at zero is ignored. No member may be
    // touched after the delete.
    if (m_references > 0 && --m_references == 0) delete this;
}

void CView::remember() { ++m_references; }

long CView::getNbReference() { return m_references; }

void CView::redraw() {
    if (m_frame) m_frame->draw(this);
}

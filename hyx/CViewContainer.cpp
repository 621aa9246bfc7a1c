/*
 * Keeps children in a doubly linked list whose order is also their stacking: drawing runs from the
 * first added to the last, so later ones lie on top, and mouse, keys and drops are offered from
 * the last back. Drawing goes either straight to the given context, with its offsets switched for
 * the duration, or into the offscreen context, which is then copied out. Event routing works on a
 * held snapshot of the list and asks isChild again before each call, because a handler may change
 * the tree. Additions and removals keep the list consistent before they call out to the view or
 * the frame.
 */
#include "hyx/CViewContainer.h"

#include <vector>

#include "hyx/CBitmap.h"
#include "hyx/CCView.h"
#include "hyx/CFrame.h"
#include "hyx/COffscreenContext.h"

const char* const kMsgCheckIfViewContainer = "kMsgCheckIfViewContainer";

namespace {

// The container's own left and top as both offsets of a context, for one scope; the context's own values come
// back at its end. Kept on the stack, so that a redraw running inside a drag loop cannot mix up the saved
// values of two contexts.
class ContainerOffsets {
public:
    ContainerOffsets(CDrawContext* context, const CRect& size) : m_context(context) {
        // Callers pass null when the children draw into the offscreen context; the given context
        // then keeps its offsets.
        if (!m_context) return;
        m_global = m_context->getGlobalOffset();
        m_origin = m_context->getOriginOffset();
        m_context->setGlobalOffset(CPoint(size.left, size.top));
        m_context->setOriginOffset(CPoint(size.left, size.top));
    }
    ~ContainerOffsets() {
        if (!m_context) return;
        m_context->setGlobalOffset(m_global);
        m_context->setOriginOffset(m_origin);
    }
    ContainerOffsets(const ContainerOffsets&) = delete;
    ContainerOffsets& operator=(const ContainerOffsets&) = delete;

private:
    CDrawContext* m_context;
    CPoint m_global;
    CPoint m_origin;
};

// The children at the start of a routing, last added first, each held until it ends: a child's handler may
// remove itself or others.
class Children : public CViewHolds {
public:
    explicit Children(CCView* last) {
        for (CCView* node = last; node; node = node->pPrevious) add(node->pView);
    }
};

// For a container at left 100, top 50, the point (120, 70) becomes (20, 20).
CPoint relativeTo(const CPoint& where, const CRect& size) { return CPoint(where.h - size.left, where.v - size.top); }

}  // namespace

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background)
    : CView(size), m_background(background), m_backgroundColor(kBlackCColor) {
    m_frame = frame;
    if (m_background) m_background->remember();
}

CViewContainer::~CViewContainer() {
    if (m_background) m_background->forget();
    m_background = nullptr;
    // Drops two references per child, the node's and the creator's, so children nobody else
    // remembers are deleted here. The frame is told of each one, so a frame that is set must still
    // be alive at this point.
    removeAll(true);
    delete m_offscreen;
}

void CViewContainer::makeOffscreen() {
    m_offscreen = new COffscreenContext(m_frame, m_size.width(), m_size.height(), kBlackCColor);
}

bool CViewContainer::addView(CView* view) {
    // On a refusal nothing is taken over, and the caller still owns its reference.
    if (!view || isChild(view)) return false;
    auto* node = new CCView(view);
    node->pPrevious = m_lastNode;
    if (m_lastNode)
        m_lastNode->pNext = node;
    else
        m_firstNode = node;
    m_lastNode = node;
    view->setParent(m_frame);
    view->setParentView(this);
    // Must follow setParent: a child container that uses an offscreen context creates it in
    // attached, from the frame it was just given.
    view->attached(this);
    view->setDirty(true);
    return true;
}

bool CViewContainer::addView(CView* view, CRect& mouseableArea, bool mouseEnabled) {
    // Checked before the setters as well as in addView, so that a refused view keeps its mouse
    // settings.
    if (!view || isChild(view)) return false;
    view->setMouseEnabled(mouseEnabled);
    view->setMouseableArea(mouseableArea);
    return addView(view);
}

// The node is unlinked before the frame and the view are told, so isChild already answers false
// during those calls. A view that is not in the list is left alone, and no reference of it is
// dropped.
void CViewContainer::removeView(CView* view, const bool& withForget) {
    CCView* node = m_firstNode;
    while (node) {
        CCView* next = node->pNext;
        if (node->pView == view) {
            if (node->pPrevious)
                node->pPrevious->pNext = next;
            else
                m_firstNode = next;
            if (next)
                next->pPrevious = node->pPrevious;
            else
                m_lastNode = node->pPrevious;
            CViewHold hold(view);  // the calls below may drop the last other references
            if (m_frame) m_frame->viewRemoved(view);
            view->removed(this);
            if (withForget) view->forget();
            delete node;
        }
        node = next;
    }
}

void CViewContainer::removeAll(const bool& withForget) {
    // Takes the head off in each round and reads m_firstNode afresh, so the list is whole whenever
    // the calls below run, and a child they remove is simply not met again.
    while (m_firstNode) {
        CCView* node = m_firstNode;
        m_firstNode = node->pNext;
        if (m_firstNode)
            m_firstNode->pPrevious = nullptr;
        else
            m_lastNode = nullptr;
        CView* view = node->pView;
        CViewHold hold(view);
        if (m_frame) m_frame->viewRemoved(view);
        view->removed(this);
        if (withForget) view->forget();
        delete node;
    }
}

bool CViewContainer::isChild(CView* view) {
    for (CCView* node = m_firstNode; node; node = node->pNext)
        if (node->pView == view) return true;
    return false;
}

long CViewContainer::getNbViews() {
    long count = 0;
    for (CCView* node = m_firstNode; node; node = node->pNext) ++count;
    return count;
}

CView* CViewContainer::getView(long index) {
    if (index < 0) return nullptr;
    CCView* node = m_firstNode;
    // Index 0 is the child added first, the lowest in the stacking. An index at or past the count
    // walks off the end and gives null.
    for (long i = 0; node && i < index; ++i) node = node->pNext;
    return node ? node->pView : nullptr;
}

void CViewContainer::setBackgroundColor(CColor color) { m_backgroundColor = color; }

CColor CViewContainer::getBackgroundColor() { return m_backgroundColor; }

void CViewContainer::setBackground(CBitmap* background) {
    // Remember comes before forget, so that setting the bitmap already in use cannot drop its last
    // reference in between.
    if (background) background->remember();
    if (m_background) m_background->forget();
    m_background = background;
}

CBitmap* CViewContainer::getBackground() { return m_background; }

void CViewContainer::setBackgroundOffset(const CPoint& offset) { m_backgroundOffset = offset; }

const CPoint& CViewContainer::getBackgroundOffset() { return m_backgroundOffset; }

void CViewContainer::setMode(long mode) { m_mode = mode; }

long CViewContainer::getMode() { return m_mode; }

void CViewContainer::useOffscreen(bool state) {
    // Switching on only sets the flag; the context is created when the container is attached or
    // next drawn.
    m_useOffscreen = state;
    if (!state) {
        delete m_offscreen;
        m_offscreen = nullptr;
    }
}

void CViewContainer::setViewSize(CRect& rect) {
    CView::setViewSize(rect);
    // The offscreen context has the size of the view, so it is replaced. The new one holds no
    // picture yet, but the base call has set the dirty mark, and that makes the next update in
    // mode 0 or 1 draw everything.
    if (m_offscreen) {
        delete m_offscreen;
        makeOffscreen();
    }
}

// The pointers are compared, not the characters. update casts any view that answers nonzero to
// CViewContainer, so only classes derived from it may do so.
long CViewContainer::notify(CView*, const char* message) { return message == kMsgCheckIfViewContainer ? 1 : 0; }

bool CViewContainer::attached(CView*) {
    if (m_useOffscreen && !m_offscreen) makeOffscreen();
    return true;
}

bool CViewContainer::removed(CView*) {
    // m_useOffscreen stays as it was, so attaching the container again builds a new context.
    delete m_offscreen;
    m_offscreen = nullptr;
    return true;
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, CRect& rect) {
    if (!context) return;
    if (m_background) {
        // The source point moves with the rectangle, so a partial repaint lines up with a full
        // one: with a rectangle at left 30 and an offset of 5, the bitmap is read from column 35.
        // A transparent container without a bitmap paints nothing.
        const CPoint from(rect.left + m_backgroundOffset.h, rect.top + m_backgroundOffset.v);
        if (m_transparency)
            m_background->drawTransparent(context, rect, from);
        else
            m_background->draw(context, rect, from);
    } else if (!m_transparency) {
        context->setFillColor(m_backgroundColor);
        context->fillRect(rect);
    }
}

void CViewContainer::draw(CDrawContext* context) {
    if (m_useOffscreen && !m_offscreen) makeOffscreen();
    COffscreenContext* offscreen = m_useOffscreen ? m_offscreen : nullptr;
    {
        ContainerOffsets offsets(offscreen ? nullptr : context, m_size);
        CDrawContext* target = offscreen ? offscreen : context;
        if (target) {
            CRect all(0, 0, m_size.width(), m_size.height());
            drawBackgroundRect(target, all);
            for (CCView* node = m_firstNode; node; node = node->pNext) node->pView->draw(target);
        }
    }
    // m_size is in the parent's coordinates, which the given context still uses here. With a null
    // context the offscreen picture is brought up to date but not copied.
    if (offscreen && context) offscreen->copyFrom(context, m_size, CPoint(0, 0));
    setDirty(false);
}

void CViewContainer::drawRect(CDrawContext* context, CRect& update) {
    if (m_useOffscreen && !m_offscreen) makeOffscreen();
    COffscreenContext* offscreen = m_useOffscreen ? m_offscreen : nullptr;
    CRect area = update;
    area.bound(m_size);
    // From here the area is in container coordinates, as the children's sizes are: a left of 150
    // in a container at left 100 becomes 50.
    area.offset(-m_size.left, -m_size.top);
    {
        ContainerOffsets offsets(offscreen ? nullptr : context, m_size);
        CDrawContext* target = offscreen ? offscreen : context;
        if (target) {
            drawBackgroundRect(target, area);
            for (CCView* node = m_firstNode; node; node = node->pNext)
                if (node->pView->checkUpdate(area)) node->pView->draw(target);
        }
    }
    if (offscreen && context) {
        // Shifted back for the target, while the source stays relative: in the example above,
        // column 50 of the offscreen context lands at 150.
        CRect back = area;
        back.offset(m_size.left, m_size.top);
        offscreen->copyFrom(context, back, CPoint(area.left, area.top));
    }
    setDirty(false);
}

bool CViewContainer::isDirty() {
    if (m_dirty) return true;
    for (CCView* node = m_firstNode; node; node = node->pNext)
        if (node->pView->isDirty()) return true;
    return false;
}

void CViewContainer::update(CDrawContext* context) {
    switch (m_mode) {
        case 0:
            if (isDirty()) draw(context);
            return;
        case 1: break;
        default: return;
    }
    // Tests the container's own mark and not isDirty(), which would also report a dirty child and
    // so redraw everything, defeating mode 1.
    if (m_dirty) {
        draw(context);
    } else if (m_useOffscreen && m_offscreen) {
        bool someDirty = false;
        for (CCView* node = m_firstNode; node; node = node->pNext) {
            // Asked before the update, which clears the child's mark.
            if (node->pView->isDirty()) someDirty = true;
            node->pView->update(m_offscreen);
        }
        if (someDirty && context) m_offscreen->copyFrom(context, m_size, CPoint(0, 0));
    } else if (context) {
        ContainerOffsets offsets(context, m_size);
        for (CCView* node = m_firstNode; node; node = node->pNext) {
            CView* child = node->pView;
            if (!child->isDirty()) continue;
            CViewContainer* childContainer = nullptr;
            long savedMode = 0;
            if (child->notify(this, kMsgCheckIfViewContainer)) {
                childContainer = static_cast<CViewContainer*>(child);
                savedMode = childContainer->getMode();
                // The background painted below wipes the child container's whole rectangle, so it
                // has to redraw completely. In mode 1 it might redraw only its dirty children and
                // leave the others wiped out. Its own mode comes back after the update.
                childContainer->setMode(0);
            }
            CRect childSize;
            child->getViewSize(childSize);
            drawBackgroundRect(context, childSize);
            child->update(context);
            if (childContainer) childContainer->setMode(savedMode);
        }
    }
    setDirty(false);
}

bool CViewContainer::hitTest(const CPoint& where) { return m_size.pointInside(where); }

void CViewContainer::mouse(CDrawContext* context, CPoint& where) {
    CPoint relative = relativeTo(where, m_size);
    Children children(m_lastNode);
    for (CView* child : children.views()) {
        // Clicks go by hitTest, whereas drops and the wheel go by the mouseable area; the two can
        // differ, since setViewSize leaves that area unchanged.
        if (!isChild(child) || !child->getMouseEnabled() || !child->hitTest(relative)) continue;
        ContainerOffsets offsets(context, m_size);
        child->mouse(context, relative);
        // mouse returns nothing, so the topmost enabled child that is hit ends the search, and
        // those beneath it are not asked.
        return;
    }
}

long CViewContainer::routeKey(long (CView::*handler)(HyxKeyCode&), HyxKeyCode& key) {
    Children children(m_lastNode);
    for (CView* child : children.views()) {
        // A child removed by an earlier handler is still alive through the snapshot, but must no
        // longer receive the key.
        if (!isChild(child)) continue;
        const long answer = (child->*handler)(key);
        // Any answer other than -1 counts as taken, 0 included, and is passed to the caller
        // unchanged.
        if (answer != -1) return answer;
    }
    return -1;
}

long CViewContainer::onKeyDown(HyxKeyCode& key) { return routeKey(&CView::onKeyDown, key); }

long CViewContainer::onKeyUp(HyxKeyCode& key) { return routeKey(&CView::onKeyUp, key); }

bool CViewContainer::onDrop(void** items, long count, long type, CPoint& where) {
    if (!m_frame) return false;
    CPoint relative = relativeTo(where, m_size);
    Children children(m_lastNode);
    for (CView* child : children.views()) {
        if (!isChild(child) || !child->getMouseEnabled()) continue;
        CRect area;
        child->getMouseableArea(area);
        // A child that declines does not end the search; the next one whose area holds the point
        // is asked.
        if (area.pointInside(relative) && child->onDrop(items, count, type, relative)) return true;
    }
    return false;
}

CView* CViewContainer::getCurrentView() {
    if (!m_frame) return nullptr;
    CPoint where;
    m_frame->getCurrentLocation(where);
    const CPoint relative = relativeTo(where, m_size);
    for (CCView* node = m_lastNode; node; node = node->pPrevious) {
        CRect area;
        node->pView->getMouseableArea(area);
        if (area.pointInside(relative)) return node->pView;
    }
    return nullptr;
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    CView* view = getCurrentView();
    if (!view) return false;
    CViewHold hold(view);
    ContainerOffsets offsets(context, m_size);
    // The child was chosen by the frame's current mouse location; the given point is only made
    // relative and handed on.
    return view->onWheel(context, relativeTo(where, m_size), distance);
}

void CViewContainer::looseFocus(CDrawContext* context) {
    Children children(m_lastNode);
    // The snapshot runs from last added to first, so walking it backwards gives the order of
    // adding.
    for (auto it = children.views().rbegin(); it != children.views().rend(); ++it)
        if (isChild(*it)) (*it)->looseFocus(context);
}

void CViewContainer::takeFocus(CDrawContext* context) {
    Children children(m_lastNode);
    for (auto it = children.views().rbegin(); it != children.views().rend(); ++it)
        if (isChild(*it)) (*it)->takeFocus(context);
}

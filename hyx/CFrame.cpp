/*
 * Runs an editor window from the top: host events enter here and are passed on to the views kept
 * in a growing array. Array order is drawing order, so drawing runs forwards while the search for
 * a receiver of the mouse, a key or a drop runs backwards, from the view drawn last. The modal and
 * edit views are separate pointers that are consulted before the array and cleared when their view
 * leaves. Idle redraw stays off until a full draw or drawRect has cleared m_firstDraw.
 */
#include "hyx/CFrame.h"

#include <new>

#include "hyx/AEffGUIEditor.h"
#include "hyx/AudioEffectX.h"
#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"
#include "hyx/CDropTarget.h"
#include "hyx/DropReceiver.h"
#include "platform/cursor.h"
#include "platform/window.h"

namespace {

constexpr long kViewsPerGrowth = 20;

// Null without an editor, or when its effect is not an AudioEffectX; the callers then skip the
// host request.
AudioEffectX* effectOf(AEffGUIEditor* editor) {
    return editor ? dynamic_cast<AudioEffectX*>(editor->getEffect()) : nullptr;
}

}  // namespace

CFrame::CFrame(const CRect& size, void* window, AEffGUIEditor* editor)
    : CView(size), m_editor(editor), m_window(static_cast<plat::Window*>(window)) {
    initFrame(window);
    m_context = new CDrawContext(this, window, window);
    m_context->setOriginOffset(CPoint(size.left, size.top));
}

// The context goes last, because a view's removed handler, run by removeAll, can still reach it
// through the frame. The drop receiver is taken out before the views, so no drop is routed to a
// frame that is coming apart.
CFrame::~CFrame() {
    setCursor(kCursorDefault);
    setDropActive(false);
    removeAll(true);
    if (m_background) m_background->forget();
    delete m_context;
}

bool CFrame::initFrame(void* window) {
    if (!window) return false;
    setDropActive(true);
    return true;
}

void CFrame::setDropActive(bool state) {
    // Switching off twice is harmless, which lets the destructor call this even when no window was
    // given and no receiver was installed.
    if (!m_dropActive && !state) return;
    if (state)
        install_drop(this);
    else
        remove_drop(this);
    m_dropActive = state;
}

// The view is in the array and has its parent set before attached runs, so that handler can
// already find itself among the frame's views.
bool CFrame::addView(CView* view) {
    if (!view || isChild(view)) return false;
    // Count and capacity both start at 0, so the first view allocates 20 slots and the 21st moves
    // the array to 40. On a failed allocation the old array is untouched and the caller keeps its
    // reference.
    if (m_viewCount == m_viewCapacity) {
        auto** grown = new (std::nothrow) CView*[m_viewCapacity + kViewsPerGrowth];
        if (!grown) return false;
        for (long i = 0; i < m_viewCount; ++i) grown[i] = m_views[i];
        delete[] m_views;
        m_views = grown;
        m_viewCapacity += kViewsPerGrowth;
    }
    m_views[m_viewCount++] = view;
    view->setParent(this);
    view->attached(this);
    return true;
}

// The view leaves the array before its removed handler runs, so isChild already answers false
// there. Without withForget the frame's reference is not given up, and passes back to the caller.
bool CFrame::removeView(CView* view, const bool& withForget) {
    for (long i = 0; i < m_viewCount; ++i) {
        if (m_views[i] != view) continue;
        for (long j = i + 1; j < m_viewCount; ++j) m_views[j - 1] = m_views[j];
        --m_viewCount;
        CViewHold hold(view);  // the view's removed runs on a live view whatever forget does
        viewRemoved(view);
        view->removed(this);
        if (withForget) view->forget();
        return true;
    }
    return false;
}

bool CFrame::removeAll(const bool& withForget) {
    // The edit view loses focus while the array is still whole, so its handler can still use the
    // frame's views.
    if (CView* edit = m_editView) {
        CViewHold hold(edit);
        edit->looseFocus(nullptr);
        m_editView = nullptr;
    }
    // Taken out first: a view's removed may ask the frame about its views.
    CView** views = m_views;
    const long count = m_viewCount;
    // The frame is now empty and consistent: a view added by a removed handler goes into a new
    // array and is not touched by the loop below.
    m_views = nullptr;
    m_viewCount = 0;
    m_viewCapacity = 0;
    for (long i = 0; i < count; ++i) {
        CView* view = views[i];
        CViewHold hold(view);
        viewRemoved(view);
        view->removed(this);
        if (withForget) view->forget();
    }
    delete[] views;
    return true;
}

bool CFrame::isChild(CView* view) {
    for (long i = 0; i < m_viewCount; ++i)
        if (m_views[i] == view) return true;
    return false;
}

long CFrame::getNbViews() { return m_viewCount; }

CView* CFrame::getView(long index) { return index >= 0 && index < m_viewCount ? m_views[index] : nullptr; }

// Compares pointers only and calls nothing on the view, so neither pointer outlives the view's
// stay in the frame.
void CFrame::viewRemoved(CView* view) {
    if (view == m_editView) m_editView = nullptr;
    if (view == m_modalView) m_modalView = nullptr;
}

// A second modal view is refused rather than stacked; the first must be ended with null. No
// reference is taken or given up here, so the modal view's owner has to keep it alive.
bool CFrame::setModalView(CView* view) {
    if (view && m_modalView) return false;
    if (CView* old = m_modalView) {
        CViewHold hold(old);
        // Cleared before removed runs, so that handler sees no modal view and may set a new one.
        m_modalView = nullptr;
        old->removed(this);
    }
    m_modalView = view;
    if (view) view->attached(this);
    return true;
}

// The new view is recorded before the old one loses focus, so the old view's handler finds its
// successor in getEditView.
void CFrame::setEditView(CView* view) {
    CView* old = m_editView;
    m_editView = view;
    if (old) {
        CViewHold hold(old);
        old->looseFocus(nullptr);
    }
}

void CFrame::setBackground(CBitmap* background) {
    // Remember comes before forget, so that setting the same bitmap again cannot drop its last
    // reference.
    if (background) background->remember();
    if (m_background) m_background->forget();
    m_background = background;
}

void CFrame::getCurrentLocation(CPoint& where) {
    // A context of its own keeps any global offset set on the frame's context out of the answer.
    CDrawContext context(this, m_window, m_window);
    context.getMouseLocation(where);
}

// The modal view is answered wherever the mouse is. The other views are tested by size alone, so
// one with its mouse disabled can be answered too.
CView* CFrame::getCurrentView() {
    if (m_modalView) return m_modalView;
    CPoint where;
    getCurrentLocation(where);
    for (long i = m_viewCount - 1; i >= 0; --i) {
        CRect size;
        m_views[i]->getViewSize(size);
        if (size.pointInside(where)) return m_views[i];
    }
    return nullptr;
}

void CFrame::draw(CDrawContext* context) {
    // Releases the idle redraw, which idle holds back until the window has been painted once.
    m_firstDraw = false;
    if (!context) context = m_context;
    if (!context) return;
    if (m_background) {
        CRect all(0, 0, m_background->width, m_background->height);
        m_background->draw(context, all, CPoint(0, 0));
    }
    for (long i = 0; i < m_viewCount; ++i) m_views[i]->draw(context);
    // Drawn last, so the modal view lies over the others.
    if (m_modalView) m_modalView->draw(context);
}

void CFrame::drawRect(CDrawContext* context, CRect& update) {
    m_firstDraw = false;
    if (!context) context = m_context;
    if (!context) return;
    if (m_background) m_background->draw(context, update, CPoint(update.left, update.top));
    for (long i = 0; i < m_viewCount; ++i)
        if (m_views[i]->checkUpdate(update)) m_views[i]->drawRect(context, update);
    // The modal view is redrawn whole, not just in the update rectangle.
    if (m_modalView && m_modalView->checkUpdate(update)) m_modalView->draw(context);
}

void CFrame::draw(CView* view) {
    CDrawContext* context = m_context;
    CDrawContext* temporary = nullptr;
    if (!context) context = temporary = new CDrawContext(this, m_window, m_window);
    if (view && isChild(view))
        view->draw(context);
    else
        draw(context);
    delete temporary;
}

void CFrame::update(CDrawContext* context) {
    if (!m_open) return;
    if (!context) context = m_context;
    // While a view is modal only that view is updated. A dirty flag on the frame or another view
    // stays set and is served after the modal state ends.
    if (m_modalView) {
        CViewHold hold(m_modalView);
        m_modalView->update(context);
    } else if (m_dirty) {
        draw(context);
        setDirty(false);
    } else {
        for (long i = 0; i < m_viewCount; ++i) m_views[i]->update(context);
    }
    if (m_window) plat::flushPortBuffer(&m_window->port());
}

// A modal view counts as dirty at all times, so idle calls its update on each pass and leaves the
// decision to it.
bool CFrame::isSomethingDirty() {
    if (m_modalView || m_dirty) return true;
    for (long i = 0; i < m_viewCount; ++i)
        if (m_views[i]->isDirty()) return true;
    return false;
}

void CFrame::idle() {
    if (m_open && !m_firstDraw && isSomethingDirty()) update(m_context);
}

void CFrame::mouse(CDrawContext* context, CPoint& where) {
    if (!context) context = m_context;
    // Any click ends the current edit first, even one on the edit view itself; that view can make
    // itself the edit view again from its mouse handler.
    if (CView* edit = m_editView) {
        CViewHold hold(edit);
        edit->looseFocus(nullptr);
        m_editView = nullptr;
    }
    if (m_modalView) {
        CView* modal = m_modalView;
        CViewHold hold(modal);
        // A click outside the modal view is swallowed: it reaches no other view.
        if (modal->hitTest(where)) modal->mouse(context, where);
        return;
    }
    for (long i = m_viewCount - 1; i >= 0; --i) {
        CView* view = m_views[i];
        // A disabled view lets the click through to a view beneath it. The first view that accepts
        // gets the click, and the search ends there.
        if (!view->getMouseEnabled() || !view->hitTest(where)) continue;
        CViewHold hold(view);
        view->mouse(context, where);
        return;
    }
}

namespace {

// The frame's views at the start of a routing, last added first, each held until it ends.
class HeldViews : public CViewHolds {
public:
    HeldViews(CView** views, long count) {
        for (long i = count - 1; i >= 0; --i) add(views[i]);
    }
};

}  // namespace

// An answer of -1 means the key was not taken; any other value ends the routing. A key that both
// the edit and the modal view decline still goes on to the array.
long CFrame::routeKey(long (CView::*handler)(HyxKeyCode&), HyxKeyCode& key) {
    long answer = -1;
    if (CView* edit = m_editView) {
        CViewHold hold(edit);
        answer = (edit->*handler)(key);
    }
    if (answer == -1 && m_modalView) {
        CViewHold hold(m_modalView);
        answer = (m_modalView->*handler)(key);
    }
    if (answer != -1) return answer;
    // Works on a held copy of the array, because a handler may add or remove views. A view removed
    // by an earlier handler is still alive but no longer a child, so it is skipped.
    HeldViews held(m_views, m_viewCount);
    for (CView* view : held.views()) {
        if (!isChild(view)) continue;
        answer = (view->*handler)(key);
        if (answer != -1) return answer;
    }
    return answer;
}

long CFrame::onKeyDown(HyxKeyCode& key) { return routeKey(&CView::onKeyDown, key); }

long CFrame::onKeyUp(HyxKeyCode& key) { return routeKey(&CView::onKeyUp, key); }

bool CFrame::onDrop(void** items, long count, long type, CPoint& where) {
    if (m_modalView || m_editView) return false;
    HeldViews held(m_views, m_viewCount);
    for (CView* view : held.views()) {
        if (!isChild(view) || !view->getMouseEnabled()) continue;
        CRect size;
        view->getViewSize(size);
        if (size.pointInside(where) && view->onDrop(items, count, type, where)) return true;
    }
    // A drop no view took goes to an editor that takes drops itself.
    if (auto* target = dynamic_cast<CDropTarget*>(m_editor)) return target->onDrop(items, count, type, where);
    return false;
}

// The position passed in is ignored; the mouse is read afresh, in the same coordinates
// getCurrentView uses to pick the view.
bool CFrame::onWheel(CDrawContext* context, const CPoint&, float distance) {
    CView* view = getCurrentView();
    if (!view) return false;
    CViewHold hold(view);
    CPoint where;
    getCurrentLocation(where);
    CDrawContext* temporary = nullptr;
    if (!context) context = m_context;
    if (!context) context = temporary = new CDrawContext(this, m_window, m_window);
    const bool taken = view->onWheel(context, where, distance);
    delete temporary;
    return taken;
}

void CFrame::beginEdit(long index) {
    if (AudioEffectX* effect = effectOf(m_editor)) effect->beginEdit(int32_t(index));
}

void CFrame::endEdit(long index) {
    if (AudioEffectX* effect = effectOf(m_editor)) effect->endEdit(int32_t(index));
}

unsigned long CFrame::getTicks() { return m_editor ? AEffGUIEditor::getTicks() : 0; }

long CFrame::getKnobMode() { return AEffGUIEditor::knobMode; }

void CFrame::doIdleStuff() {
    if (m_editor) m_editor->doIdleStuff();
}

bool CFrame::setSize(long width, long height) {
    if (!m_open) return false;
    if (width == m_size.width() && height == m_size.height()) return false;
    AudioEffectX* effect = effectOf(m_editor);
    // When the host accepts the new size, the frame changes neither its own size nor the window's;
    // only otherwise does it resize both itself.
    if (effect && effect->canHostDo("sizeWindow") != 0 && effect->sizeWindow(int32_t(width), int32_t(height)))
        return true;
    const long oldWidth = m_size.width();
    const long oldHeight = m_size.height();
    m_size.right = int32_t(m_size.left + width);
    m_size.bottom = int32_t(m_size.top + height);
    if (m_window) {
        const plat::Rect bounds = m_window->bounds();
        // Keeps the room the window has beyond the frame: a 400 pixel frame in a 420 pixel port,
        // asked for 500, gives a window 520 wide.
        const long w = width + (m_window->port().width() - oldWidth);
        const long h = height + (m_window->port().height() - oldHeight);
        m_window->setBounds({bounds.left, bounds.top, int32_t(bounds.left + w), int32_t(bounds.top + h)});
    }
    return true;
}

void CFrame::setCursor(CCursorType type) {
    switch (type) {
        case kCursorDefault: plat::setCursor(plat::kArrowCursor); break;
        case kCursorWait: plat::setCursor(plat::kWatchCursor); break;
        // The four directional resize cursors share the cross; a value outside the enum leaves the
        // cursor as it is.
        case kCursorHSize:
        case kCursorVSize:
        case kCursorNESWSize:
        case kCursorNWSESize: plat::setCursor(plat::kCrossCursor); break;
        case kCursorSizeAll: plat::setCursor(plat::kPlusCursor); break;
        default: break;
    }
}

bool CFrame::close() { return false; }

/*
 * Keeps a tree in which a parent counts one reference on each child, while the child's link back
 * counts none. Just the top view of a window's tree stores the window, so lookups and conversions
 * to screen coordinates climb the parents to reach it.
 */
#include "platform/view.h"

#include "platform/window.h"

#include <algorithm>

namespace plat {

View* View::createUserPane(const Rect& frame, uint32_t features) {
    if (frame.width() < 0 || frame.height() < 0) return nullptr;
    return new View(frame, features, nullptr);
}

View::View(const Rect& frame, uint32_t features, Window* window)
    : m_frame(frame), m_features(features), m_window(window) {}

View::~View() {
    for (View* child : m_children) {
        // A child that someone else still holds outlives this view, so its link is cleared before
        // the reference goes.
        child->m_parent = nullptr;
        child->release();
    }
}

void View::retain() { ++m_references; }

void View::release() {
    if (--m_references == 0) delete this;
}

void View::setFrame(const Rect& frame) {
    if (frame == m_frame) return;
    Event event({kEventClassControl, kControlEventBoundsChanged});
    event.previousBounds = m_frame;
    event.currentBounds = frame;
    // Stored before the event is sent, so a handler that calls frame() gets the new value; the old
    // one travels in the event.
    m_frame = frame;
    send(event);
}

bool View::addSubview(View* child) {
    if (!child || !(m_features & kSupportsEmbedding)) return false;
    for (const View* above = this; above; above = above->m_parent)
        if (above == child) return false;  // a view cannot hold itself or its own parents
    child->retain();                       // before leaving the old parent, which may hold the last reference
    child->removeFromSuperview();
    child->m_parent = this;
    m_children.push_back(child);
    return true;
}

void View::removeFromSuperview() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    // Comes last, because dropping the parent's reference may delete this view.
    release();
}

Window* View::window() const {
    const View* top = this;
    while (top->m_parent) top = top->m_parent;
    return top->m_window;
}

Rect View::toGlobal(const Rect& local) const {
    Rect r = local;
    const View* view = this;
    for (; view; view = view->m_parent) {
        // A view at left 10 in a parent at left 20, inside a window at left 100, takes local 0 to
        // 10, 30 and then 130.
        r = r.offset(view->m_frame.left, view->m_frame.top);
        if (!view->m_parent && view->m_window) {
            const Rect content = view->m_window->bounds();
            r = r.offset(content.left, content.top);
        }
    }
    return r;
}

}  // namespace plat

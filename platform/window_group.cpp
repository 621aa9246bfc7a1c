/*
 * Keeps group lifetime tied to membership and nesting: joining or nesting takes a reference,
 * leaving or relinking gives one back, and the last release deletes the group, which in turn
 * releases its parent.
 */
#include "platform/window_group.h"

#include "platform/window.h"

#include <algorithm>

namespace plat {

WindowGroup* WindowGroup::create(uint32_t attributes) { return new WindowGroup(attributes); }

WindowGroup::~WindowGroup() {
    if (m_parent) m_parent->release();
}

void WindowGroup::retain() { ++m_references; }

void WindowGroup::release() {
    if (--m_references == 0) delete this;
}

bool WindowGroup::setParent(WindowGroup* parent) {
    for (WindowGroup* above = parent; above; above = above->m_parent)
        if (above == this) return false;
    // Retained before the old parent is released, so setting the same parent again cannot delete
    // it.
    if (parent) parent->retain();
    if (m_parent) m_parent->release();
    m_parent = parent;
    return true;
}

void WindowGroup::add(Window* window) {
    if (!window || window->m_group == this) return;
    // Taken before leave(): the old group may die there and, as a child of this one, drop its
    // reference to it.
    retain();
    leave(window);
    window->m_group = this;
    m_windows.push_back(window);
}

void WindowGroup::leave(Window* window) {
    WindowGroup* group = window->m_group;
    if (!group) return;
    std::erase(group->m_windows, window);
    window->m_group = nullptr;
    group->release();
}

}  // namespace plat

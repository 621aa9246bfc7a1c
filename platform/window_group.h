// Window groups: windows that move, layer and activate together. A window is in at most one group; groups
// nest through their parent. Of the attributes only move-together has an effect here (a window moved moves
// the group's other windows by as much); the rest are kept for a backend that stacks windows.
//
// A group is reference counted (create answers one reference); each member window holds one, and a group
// holds one on its parent. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

class Window;

class WindowGroup {
public:
    enum Attribute : uint32_t {
        kSelectAsLayer = 1,
        kMoveTogether = 2,
        kLayerTogether = 4,
        kSharedActivation = 8,
        kHideOnCollapse = 16,
    };

    static WindowGroup* create(uint32_t attributes);

    void retain();
    void release();

    uint32_t attributes() const { return m_attributes; }
    void changeAttributes(uint32_t set, uint32_t clear) { m_attributes = (m_attributes | set) & ~clear; }

    // The enclosing group (borrowed), or null. False when `parent` is this group or nested inside it.
    WindowGroup* parent() const { return m_parent; }
    bool setParent(WindowGroup* parent);

    // Makes the window a member, taking it out of the group it was in.
    void add(Window* window);
    const std::vector<Window*>& windows() const { return m_windows; }

private:
    friend class Window;  // leaves its group when it ends

    explicit WindowGroup(uint32_t attributes) : m_attributes(attributes) {}
    ~WindowGroup();
    static void leave(Window* window);

    int32_t m_references = 1;
    uint32_t m_attributes;
    WindowGroup* m_parent = nullptr;
    std::vector<Window*> m_windows;  // borrowed: each member holds a reference on the group instead
};

}  // namespace plat

// Views: rectangles nested inside a window's content. Every window has a content view that covers its content;
// a user pane is an empty view that a caller makes and adds to another view to hold a place in the window.
//
// A view is reference counted (create answers one reference); a parent holds one on each of its subviews.
// Changing a view's frame sends it kControlEventBoundsChanged. Main thread only.
#pragma once

#include "platform/events.h"
#include "platform/geometry.h"

#include <cstdint>
#include <vector>

namespace plat {

class Window;

class View : public EventTarget {
public:
    enum Feature : uint32_t {
        kSupportsEmbedding = 2,  // may hold subviews
    };

    // An empty view with that frame, in no window and without a parent; null for a negative size.
    static View* createUserPane(const Rect& frame, uint32_t features);

    void retain();
    void release();
    int32_t referenceCount() const { return m_references; }

    // Where the view lies in its parent's coordinates, and its own rectangle {0, 0, width, height}.
    Rect frame() const { return m_frame; }
    Rect bounds() const { return {0, 0, m_frame.width(), m_frame.height()}; }
    // Moves or resizes the view; a change sends kControlEventBoundsChanged (previous and current frame).
    void setFrame(const Rect& frame);

    // Makes `child` a subview (taking it from its previous parent); false when this view holds no subviews or
    // `child` is this view or one of its parents.
    bool addSubview(View* child);
    // Leaves the parent, which drops its reference.
    void removeFromSuperview();
    View* superview() const { return m_parent; }
    const std::vector<View*>& subviews() const { return m_children; }
    // The window the view is in through its parents, or null.
    Window* window() const;

    // A rectangle in this view's own coordinates on the virtual screen (through the parents' frames and the
    // window's content position; without a window, in the top parent's coordinates).
    Rect toGlobal(const Rect& local) const;

private:
    friend class Window;  // makes and ends its content view
    View(const Rect& frame, uint32_t features, Window* window);
    ~View();

    int32_t m_references = 1;
    Rect m_frame;
    uint32_t m_features;
    Window* m_window;  // set on a content view only
    View* m_parent = nullptr;
    std::vector<View*> m_children;  // one reference each
};

}  // namespace plat

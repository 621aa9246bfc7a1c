// Views inside a window's content: nesting, frames, their events and the way to the virtual screen.
#include "platform/view.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::Rect;
using plat::View;

// Records frame changes for a view. The handler is static and gets the log through the data
// pointer, so the log must outlive the view it is installed on. Returning not handled leaves the
// event open to other handlers.
struct FrameLog {
    std::vector<std::pair<Rect, Rect>> changes;  // previous, current
    static int32_t handle(plat::Event& event, void* data) {
        static_cast<FrameLog*>(data)->changes.emplace_back(event.previousBounds, event.currentBounds);
        return plat::kEventNotHandled;
    }
};

TEST(View, APaneInsideTheContentMapsToTheScreenThroughEveryFrame) {
    plat::Window* window = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {200, 100, 600, 400});
    View* outer = View::createUserPane({20, 30, 220, 130}, View::kSupportsEmbedding);
    View* pane = View::createUserPane({5, 7, 105, 57}, 0);
    ASSERT_TRUE(window && outer && pane);
    // A frame whose right edge lies left of its left edge is refused with null.
    EXPECT_EQ(View::createUserPane({0, 0, -1, 5}, 0), nullptr);

    EXPECT_TRUE(window->contentView().addSubview(outer));
    EXPECT_TRUE(outer->addSubview(pane));
    EXPECT_FALSE(pane->addSubview(outer));  // a pane without embedding holds nothing
    EXPECT_FALSE(pane->addSubview(pane));
    View* content = &window->contentView();
    EXPECT_FALSE(outer->addSubview(content));  // nor its own parent
    EXPECT_EQ(pane->window(), window);
    EXPECT_EQ(pane->bounds(), (Rect{0, 0, 100, 50}));
    // The origins add up: 200 + 20 + 5 = 225 across and 100 + 30 + 7 = 137 down; the size stays
    // 100 by 50.
    EXPECT_EQ(pane->toGlobal(pane->bounds()), (Rect{225, 137, 325, 187}));

    window->setBounds({0, 0, 400, 300});
    EXPECT_EQ(pane->toGlobal(pane->bounds()), (Rect{25, 37, 125, 87}));

    EXPECT_EQ(pane->referenceCount(), 2);  // the caller's and the parent's
    pane->removeFromSuperview();
    EXPECT_EQ(pane->referenceCount(), 1);
    EXPECT_EQ(pane->window(), nullptr);
    // Without a parent only the pane's own frame offset is applied.
    EXPECT_EQ(pane->toGlobal(pane->bounds()), (Rect{5, 7, 105, 57}));

    outer->addSubview(pane);
    // Gives up the caller's reference; the content view still holds outer.
    outer->release();
    window->release();  // ends the content view, which lets go of outer, which lets go of pane
    // The caller's reference keeps the pane alive past its parent, so its superview must have been
    // cleared rather than left pointing at a dead view.
    EXPECT_EQ(pane->referenceCount(), 1);
    EXPECT_EQ(pane->superview(), nullptr);
    pane->release();
}

TEST(View, AFrameChangeIsSentOnlyWhenTheFrameChanges) {
    View* pane = View::createUserPane({0, 0, 10, 10}, 0);
    FrameLog log;
    pane->installHandler({{plat::kEventClassControl, plat::kControlEventBoundsChanged}}, &FrameLog::handle, &log);
    // The same frame again must send nothing, so the log holds just the second call's change.
    pane->setFrame({0, 0, 10, 10});
    pane->setFrame({3, 4, 13, 24});
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0].first, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(log.changes[0].second, (Rect{3, 4, 13, 24}));
    pane->release();
}

TEST(View, MovingAViewKeepsItAlive) {
    View* a = View::createUserPane({0, 0, 50, 50}, View::kSupportsEmbedding);
    View* b = View::createUserPane({0, 0, 50, 50}, View::kSupportsEmbedding);
    View* child = View::createUserPane({0, 0, 5, 5}, 0);
    a->addSubview(child);
    child->release();  // a holds the only reference now
    // The new parent must take its reference before the old one lets go. In the other order the
    // count would fall from 1 to 0 and the child would be destroyed halfway through the move.
    EXPECT_TRUE(b->addSubview(child));
    EXPECT_EQ(child->superview(), b);
    EXPECT_TRUE(a->subviews().empty());
    EXPECT_EQ(child->referenceCount(), 1);
    a->release();
    // Also ends the child, whose last reference is b's, so it gets no release of its own.
    b->release();
}

}  // namespace

// Offscreen contexts: a surface cleared to its background, drawn into like a window, copied out in one piece.
#include "hyx/COffscreenContext.h"

#include <gtest/gtest.h>

#include "platform/window.h"
#include "tests/support/pixels.h"

namespace {

using ossra::test::ink_mask;

TEST(COffscreenContext, StartsAsItsBackgroundEdgeToEdge) {
    COffscreenContext offscreen(nullptr, 5, 3, kRedCColor);
    ASSERT_NE(offscreen.getPort(), nullptr);
    // The mask is taken against opaque red, so dots alone mean that all 15 pixels have the
    // background colour, first row and column included.
    EXPECT_EQ(ink_mask(*offscreen.getPort(), {0, 0, 5, 3}, 0xFF0000FF), ".....\n.....\n.....\n");
    EXPECT_EQ(offscreen.getClipRect(), CRect(0, 0, 5, 3));

    // No surface for sizes it cannot have: every call then does nothing.
    for (auto [w, h] : {std::pair{0L, 4L}, {-3L, 4L}, {100000L, 2L}}) {
        COffscreenContext none(nullptr, w, h, kRedCColor);
        EXPECT_EQ(none.getPort(), nullptr);
        none.fillRect(CRect(0, 0, 10, 10));
        none.drawString("x", CRect(0, 0, 10, 10), 1, kLeftAlign);
    }
    COffscreenContext negative(nullptr, -3, 4, kRedCColor);
    // The edges come back in order: a width of -3 spans -3 to 0, not 0 to -3.
    EXPECT_EQ(negative.getClipRect(), CRect(-3, 0, 0, 4));
}

TEST(COffscreenContext, CopiesIntoAWindowAtTheDestinationsOriginCutAtItsClip) {
    COffscreenContext offscreen(nullptr, 4, 3, kWhiteCColor);
    offscreen.setFillColor(kBlackCColor);
    // A fill leaves out its first row and column, so starting at -1 makes it cover pixels from 0.
    offscreen.fillRect(CRect(-1, -1, 4, 3));  // all of it
    plat::Window* window = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {0, 0, 8, 5});
    CDrawContext context(nullptr, window, window);
    context.setOriginOffset(CPoint(1, 1));
    // Cleared so that the dirty area checked below comes from the copy alone.
    window->port().clearDirty();

    // The rectangle is the destination, moved by the origin to (1, 1)-(4, 3); the point is where
    // reading starts in the offscreen surface.
    offscreen.copyFrom(&context, CRect(0, 0, 3, 2), CPoint(1, 1));
    EXPECT_EQ(ink_mask(window->port(), window->portBounds()), "........\n.###....\n.###....\n........\n........\n");
    EXPECT_EQ(window->port().dirtyArea(), (plat::Rect{1, 1, 4, 3}));

    context.setClipRect(CRect(0, 0, 6, 4));
    // Moved by the origin this starts at (4, 2); the clip ends at 6 and 4, leaving columns 4 and 5
    // of rows 2 and 3.
    offscreen.transfert(&context, CRect(3, 1, 9, 9), CPoint(0, 0));
    EXPECT_EQ(ink_mask(window->port(), window->portBounds()), "........\n.###....\n.#####..\n....##..\n........\n");
    window->release();
}

}  // namespace

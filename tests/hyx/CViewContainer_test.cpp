// Containers: the update modes, drawing through an offscreen context, their coordinates, and the references
// they hold.
#include "hyx/CViewContainer.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui_effect/GuiTestEffect.h"
#include "gui_effect/ProbeView.h"
#include "hyx/CBitmap.h"
#include "hyx/CFrame.h"
#include "platform/window.h"
#include "tests/support/gui_host.h"
#include "tests/support/pixels.h"

namespace {

using gui_effect::Log;
using gui_effect::ProbeView;

constexpr CColor kNavy{20, 30, 90, 0};
constexpr CColor kOrange{240, 140, 20, 0};
constexpr CColor kTeal{30, 160, 150, 0};

uint32_t pixelOf(const CColor& c) {
    return uint32_t(c.red) << 24 | uint32_t(c.green) << 16 | uint32_t(c.blue) << 8 | 0xFF;
}

// A frame in a window of its own, drawn once as the host's first draw would.
struct FrameInWindow {
    explicit FrameInWindow(int32_t width = 160, int32_t height = 110)
        : effect(ossra::test::guiHostCallback, int16_t(width), int16_t(height)),
          window(plat::Window::create(plat::Window::kOverlayWindowClass, 0, {0, 0, width, height})),
          frame(new CFrame(CRect(0, 0, width, height), window, effect.editor())) {}
    ~FrameInWindow() {
        delete frame;  // before its window
        window->release();
    }
    // Adds a child; the creator's reference goes with it (the container's removal forgets it too).
    static ProbeView* child(CViewContainer* box, ProbeView* view) {
        box->addView(view);
        return view;
    }

    gui_effect::GuiTestEffect effect;
    plat::Window* window;
    CFrame* frame;
    Log log;
};

TEST(CViewContainer, UpdateModesRedrawTheWholeContainerOnlyTheDirtyChildrenOrNothing) {
    FrameInWindow f;
    auto* box = new CViewContainer(CRect(10, 10, 150, 100), f.frame);
    ProbeView* p = FrameInWindow::child(box, new ProbeView(CRect(0, 0, 20, 20), "p", &f.log));
    ProbeView* q = FrameInWindow::child(box, new ProbeView(CRect(30, 0, 50, 20), "q", &f.log));
    auto* inner = new CViewContainer(CRect(60, 0, 130, 40), f.frame);
    ProbeView* r = FrameInWindow::child(inner, new ProbeView(CRect(0, 0, 10, 10), "r", &f.log));
    box->addView(inner);
    f.frame->addView(box);
    f.frame->draw(static_cast<CDrawContext*>(nullptr));
    (void)p;

    struct Case {
        long mode;
        bool ownMark;
        Log drawn;
    } cases[] = {
        {0, false, {"p draw", "q draw", "r draw"}},
        {1, false, {"q draw"}},
        {1, true, {"p draw", "q draw", "r draw"}},
        {2, false, {}},
    };
    for (const Case& c : cases) {
        box->setMode(c.mode);
        f.log.clear();
        q->setDirty(true);
        if (c.ownMark) box->setDirty(true);
        f.frame->idle();
        EXPECT_EQ(f.log, c.drawn) << "mode " << c.mode;
        EXPECT_EQ(box->isDirty(), c.mode == 2) << "mode " << c.mode;
        q->setDirty(false);
        box->setDirty(false);
    }

    // Mode 1 redraws a dirty child container completely, whatever its own mode, and gives its mode back.
    box->setMode(1);
    inner->setMode(2);
    f.log.clear();
    r->setDirty(true);
    f.frame->idle();
    EXPECT_EQ(f.log, Log{"r draw"});
    EXPECT_EQ(inner->getMode(), 2);
}

TEST(CViewContainer, ModeOneThroughTheOffscreenCopiesWhatChanged) {
    FrameInWindow f;
    auto* box = new CViewContainer(CRect(10, 10, 150, 100), f.frame);
    box->setBackgroundColor(kNavy);
    box->useOffscreen(true);
    box->setMode(1);
    FrameInWindow::child(box, new ProbeView(CRect(0, 0, 20, 20), "p", &f.log));
    ProbeView* q = FrameInWindow::child(box, new ProbeView(CRect(30, 0, 50, 20), "q", &f.log, kOrange));
    f.frame->addView(box);
    f.frame->draw(static_cast<CDrawContext*>(nullptr));
    ASSERT_EQ(f.window->port().pixel(45, 15), pixelOf(kOrange));

    // Paint over q's place in the window: only the copy from the offscreen context can bring it back.
    uint8_t* spot = f.window->port().pixels() + (15 * f.window->port().width() + 45) * plat::Port::kBytesPerPixel;
    spot[0] = spot[1] = spot[2] = 0xFF;
    f.log.clear();
    q->setDirty(true);
    f.frame->idle();
    EXPECT_EQ(f.log, Log{"q draw"});
    EXPECT_EQ(f.window->port().pixel(45, 15), pixelOf(kOrange));
}

// One tree, drawn directly and through an offscreen context.
void buildTree(CFrame* frame, bool offscreen, Log* log) {
    // Behind the container: what shows through its first row and column (its fill leaves them out, and an
    // offscreen context starts outlined in black).
    frame->addView(new ProbeView(CRect(10, 10, 150, 100), "backdrop", log, kBlackCColor));
    auto* box = new CViewContainer(CRect(10, 10, 150, 100), frame);
    box->setBackgroundColor(kNavy);
    box->useOffscreen(offscreen);
    FrameInWindow::child(box, new ProbeView(CRect(5, 5, 60, 40), "a", log, kOrange));
    FrameInWindow::child(box, new ProbeView(CRect(40, 25, 100, 70), "b", log, kTeal));
    FrameInWindow::child(box, new ProbeView(CRect(110, 60, 140, 90), "c", log, kRedCColor));
    frame->addView(box);
    frame->addView(new ProbeView(CRect(100, 5, 130, 30), "above", log, kGreyCColor));
}

TEST(CViewContainer, TheSameTreeWithAndWithoutOffscreenGivesTheSamePixels) {
    FrameInWindow direct, throughOffscreen;
    buildTree(direct.frame, false, &direct.log);
    buildTree(throughOffscreen.frame, true, &throughOffscreen.log);
    direct.frame->draw(static_cast<CDrawContext*>(nullptr));
    throughOffscreen.frame->draw(static_cast<CDrawContext*>(nullptr));
    ossra::test::write_snapshot(direct.window->port(), "container_drawn_directly");
    ossra::test::write_snapshot(throughOffscreen.window->port(), "container_drawn_offscreen");
    const plat::Port& a = direct.window->port();
    const plat::Port& b = throughOffscreen.window->port();
    int differing = 0;
    for (int32_t v = 0; v < a.height(); ++v)
        for (int32_t h = 0; h < a.width(); ++h) differing += a.pixel(h, v) != b.pixel(h, v);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(a.pixel(20, 20), pixelOf(kOrange));
    EXPECT_EQ(a.pixel(145, 95), pixelOf(kRedCColor));
    EXPECT_EQ(a.pixel(10, 50), pixelOf(kBlackCColor));  // the container's first column
    EXPECT_EQ(a.pixel(5, 5), ossra::test::kWhitePixel);
}

TEST(CViewContainer, ChildrenLieRelativeToTheirOwnContainerOnly) {
    FrameInWindow f;
    auto* outer = new CViewContainer(CRect(50, 50, 150, 100), f.frame);
    auto* inner = new CViewContainer(CRect(10, 10, 40, 40), f.frame);
    inner->setBackgroundColor(kTeal);
    FrameInWindow::child(inner, new ProbeView(CRect(0, 0, 10, 10), "child", &f.log, kRedCColor));
    outer->addView(inner);
    f.frame->addView(outer);
    f.frame->draw(static_cast<CDrawContext*>(nullptr));
    // The offsets are replaced, not added: the inner container draws at its own left and top in the window.
    EXPECT_EQ(f.window->port().pixel(15, 15), pixelOf(kRedCColor));
    EXPECT_EQ(f.window->port().pixel(25, 25), pixelOf(kTeal));
    EXPECT_EQ(f.window->port().pixel(65, 65), pixelOf(kBlackCColor));  // the outer container's background
    // Points handed down are made relative at each level.
    f.log.clear();
    CPoint where(65, 65);
    f.frame->mouse(nullptr, where);
    EXPECT_EQ(f.log, Log{"child mouse 5 5"});
}

TEST(CViewContainer, ReferencesOfChildrenAndBackground) {
    Log log;
    auto* bitmap = new CBitmap(999);  // nothing to load: an empty picture, counted all the same
    {
        auto* box = new CViewContainer(CRect(0, 0, 100, 100), nullptr, bitmap);
        EXPECT_EQ(bitmap->getNbReference(), 2);
        const int before = ProbeView::alive;
        auto* kept = new ProbeView(CRect(0, 0, 10, 10), "kept", &log);
        auto* dropped = new ProbeView(CRect(0, 0, 10, 10), "dropped", &log);
        box->addView(kept);
        box->addView(dropped);
        EXPECT_EQ(box->getNbViews(), 2);
        EXPECT_EQ(box->getView(1), dropped);
        EXPECT_EQ(box->getView(2), nullptr);
        box->removeView(kept, false);
        EXPECT_EQ(kept->getNbReference(), 1);  // the creator's
        box->removeView(dropped, true);
        EXPECT_EQ(ProbeView::alive, before + 1);
        kept->forget();
        EXPECT_EQ(ProbeView::alive, before);

        EXPECT_EQ(box->notify(nullptr, kMsgCheckIfViewContainer), 1);
        const char sameText[] = "kMsgCheckIfViewContainer";
        EXPECT_EQ(box->notify(nullptr, sameText), 0);  // by identity only
        box->forget();
    }
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();
}

}  // namespace

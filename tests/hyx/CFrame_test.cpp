// The frame as a host drives it: which view a click, a key, a wheel turn and a drop reach, modal and edit
// views, views removed while their handler runs, and the frame's own requests to the host.
#include "hyx/CFrame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gui_effect/GuiEditorFixture.h"
#include "hyx/CViewContainer.h"
#include "platform/cursor.h"
#include "platform/window.h"

namespace {

using gui_effect::GuiEditorFixture;
using gui_effect::Log;
using gui_effect::ProbeView;

TEST(CFrame, AClickReachesTheLastAddedEnabledViewUnderItOrOnlyTheModalView) {
    ProbeView* upper = nullptr;
    ProbeView* modal = nullptr;
    GuiEditorFixture editor([&](CFrame* f, Log& log) {
        f->addView(new ProbeView(CRect(10, 10, 60, 60), "lower", &log));
        f->addView(upper = new ProbeView(CRect(40, 40, 100, 100), "upper", &log));
        modal = new ProbeView(CRect(150, 10, 190, 50), "modal", &log);
        f->addView(modal);
    });
    EXPECT_EQ(editor.host->click({50, 50}), 1);
    EXPECT_EQ(editor.host->click({60, 60}), 1);  // edges belong to the view
    EXPECT_EQ(editor.log, (Log{"upper mouse 50 50", "upper mouse 60 60"}));

    editor.log.clear();
    upper->setMouseEnabled(false);
    editor.host->click({50, 50});
    EXPECT_EQ(editor.log, Log{"lower mouse 50 50"});

    editor.log.clear();
    ASSERT_TRUE(editor.frame()->setModalView(modal));
    editor.host->click({50, 50});  // outside the modal view: nothing
    editor.host->click({160, 20});
    EXPECT_EQ(editor.log, Log{"modal mouse 160 20"});
    editor.frame()->setModalView(nullptr);
}

TEST(CFrame, KeysGoToTheEditViewThenTheModalViewThenTheViewsFromLastToFirst) {
    ProbeView *edit = nullptr, *modal = nullptr, *first = nullptr, *inner = nullptr;
    GuiEditorFixture editor([&](CFrame* f, Log& log) {
        f->addView(first = new ProbeView(CRect(0, 0, 10, 10), "first", &log));
        auto* box = new CViewContainer(CRect(20, 0, 80, 40), f);
        box->addView(inner = new ProbeView(CRect(0, 0, 10, 10), "inner", &log));
        f->addView(box);
        f->addView(edit = new ProbeView(CRect(100, 0, 110, 10), "edit", &log));
        f->addView(modal = new ProbeView(CRect(120, 0, 130, 10), "modal", &log));
    });
    CFrame* frame = editor.frame();
    frame->setEditView(edit);
    frame->setModalView(modal);
    EXPECT_EQ(editor.host->keyDown('a'), -1);  // nobody takes it
    EXPECT_EQ(editor.log,
              (Log{"edit key 97", "modal key 97", "modal key 97", "edit key 97", "inner key 97", "first key 97"}));

    // Taken by the container's child: the views added before the container are not asked.
    editor.log.clear();
    frame->setModalView(nullptr);
    frame->setEditView(nullptr);
    inner->keyAnswer = 5;
    EXPECT_EQ(editor.host->keyUp('b'), 5);
    EXPECT_EQ(editor.log, (Log{"edit looseFocus", "modal keyUp 98", "edit keyUp 98", "inner keyUp 98"}));

    // The edit view first: a view that takes the key ends the search.
    editor.log.clear();
    frame->setEditView(edit);
    edit->keyAnswer = 1;
    EXPECT_EQ(editor.host->keyDown('c'), 1);
    EXPECT_EQ(editor.log, Log{"edit key 99"});

    // A click in the frame ends the edit state.
    editor.log.clear();
    editor.host->click({5, 5});
    EXPECT_EQ(editor.log, (Log{"edit looseFocus", "first mouse 5 5"}));
    EXPECT_EQ(frame->getEditView(), nullptr);
}

TEST(CFrame, DropsGoByMouseableAreaAndAreAcceptedExactlyWhenAViewTakesThem) {
    ProbeView* target = nullptr;
    GuiEditorFixture editor([&](CFrame* f, Log& log) {
        auto* box = new CViewContainer(CRect(100, 20, 190, 110), f);
        target = new ProbeView(CRect(0, 0, 80, 80), "target", &log);
        CRect area(10, 10, 50, 50);  // container coordinates
        box->addView(target, area);
        f->addView(box);
    });
    ossra::test::GuiHost& host = *editor.host;
    EXPECT_EQ(host.dropText("Hello", {130, 40}), 0);
    EXPECT_EQ(host.dropText("Hello", {170, 90}), plat::kDragNotAcceptedErr);  // in the view, outside its area
    EXPECT_EQ(host.dropText("Hello", {20, 20}), plat::kDragNotAcceptedErr);   // on no view
    EXPECT_EQ(editor.log, Log{"target drop 1 5 30 20 Hello"});

    // Files first (a text after them is left), else the first text alone.
    editor.log.clear();
    plat::Drag both(host.toGlobal({120, 30}));
    for (const char* path : {"/tmp/a.wav", "/tmp/b c.ac3"})
        both.addFlavor(both.addItem(), plat::kFlavorFilePath, path, std::strlen(path) + 1);
    both.addFlavor(both.addItem(), plat::kFlavorText, "left", 4);
    EXPECT_EQ(host.drop(both), 0);
    plat::Drag textFirst(host.toGlobal({120, 30}));
    textFirst.addFlavor(textFirst.addItem(), plat::kFlavorText, "words", 5);
    textFirst.addFlavor(textFirst.addItem(), plat::kFlavorFilePath, "/tmp/a.wav", 11);
    EXPECT_EQ(host.drop(textFirst), 0);
    plat::Drag empty(host.toGlobal({120, 30}));
    EXPECT_EQ(host.drop(empty), plat::kDragNotAcceptedErr);
    EXPECT_EQ(editor.log, (Log{"target drop 0 2 20 10 /tmp/a.wav", "target drop 1 5 20 10 words"}));

    // A view that declines: refused, for files and for text alike.
    editor.log.clear();
    target->dropAnswer = false;
    EXPECT_EQ(host.dropFiles({"/tmp/a.wav"}, {130, 40}), plat::kDragNotAcceptedErr);
    EXPECT_EQ(host.dropText("x", {130, 40}), plat::kDragNotAcceptedErr);
    EXPECT_EQ(editor.log.size(), 2u);

    // Refused outright while a modal or an edit view exists.
    editor.log.clear();
    target->dropAnswer = true;
    editor.frame()->setModalView(target);
    EXPECT_EQ(host.dropText("x", {130, 40}), plat::kDragNotAcceptedErr);
    editor.frame()->setModalView(nullptr);
    editor.frame()->setEditView(target);
    EXPECT_EQ(host.dropText("x", {130, 40}), plat::kDragNotAcceptedErr);
    EXPECT_EQ(editor.log, Log{});
    editor.frame()->setEditView(nullptr);
}

TEST(CFrame, TheWheelTurnsTheViewUnderTheMouse) {
    GuiEditorFixture editor([&](CFrame* f, Log& log) {
        f->addView(new ProbeView(CRect(0, 0, 100, 100), "under", &log));
        f->addView(new ProbeView(CRect(50, 50, 150, 110), "over", &log));
    });
    EXPECT_EQ(editor.host->wheel({60, 70}, 1.5f), 1);
    EXPECT_EQ(editor.host->wheel({20, 20}, -1.0f), 1);
    EXPECT_EQ(editor.host->wheel({190, 5}, 1.0f), 0);  // no view there
    EXPECT_EQ(editor.log, (Log{"over wheel 1.5 at 60 70", "under wheel -1 at 20 20"}));
}

TEST(CFrame, AHandlerMayRemoveTheViewWhoseHandlerRuns) {
    CViewContainer* box = nullptr;
    ProbeView *loose = nullptr, *boxed = nullptr;
    GuiEditorFixture editor([&](CFrame* f, Log& log) {
        f->addView(loose = new ProbeView(CRect(0, 0, 50, 50), "loose", &log));
        box = new CViewContainer(CRect(60, 0, 160, 100), f);
        box->addView(boxed = new ProbeView(CRect(0, 0, 50, 50), "boxed", &log));
        f->addView(box);
    });
    const int alive = ProbeView::alive;
    loose->onMouse = [&](ProbeView* self) {
        editor.frame()->setEditView(self);
        editor.frame()->removeView(self, true);  // its last reference but the frame's hold
    };
    boxed->onMouse = [&](ProbeView* self) { box->removeView(self, true); };
    editor.host->click({10, 10});  // ASan: nothing is touched after the view is gone
    editor.host->click({70, 10});
    EXPECT_EQ(ProbeView::alive, alive - 2);
    EXPECT_EQ(editor.frame()->getEditView(), nullptr);  // the edit view left with its view
    EXPECT_EQ(editor.frame()->getNbViews(), 1);
    EXPECT_EQ(box->getNbViews(), 0);
    editor.host->click({10, 10});
    editor.host->keyDown('k');
}

TEST(CFrame, EachViewIsHeldOnceAndEveryReferenceEnds) {
    const int before = ProbeView::alive;
    {
        GuiEditorFixture editor([&](CFrame* f, Log& log) {
            auto* v = new ProbeView(CRect(0, 0, 10, 10), "v", &log);
            EXPECT_TRUE(f->addView(v));
            EXPECT_FALSE(f->addView(v));  // already the frame's
            EXPECT_FALSE(f->addView(nullptr));
            auto* box = new CViewContainer(CRect(20, 0, 80, 40), f);
            auto* child = new ProbeView(CRect(0, 0, 10, 10), "child", &log);
            EXPECT_TRUE(box->addView(child));
            EXPECT_FALSE(box->addView(child));
            EXPECT_EQ(child->getNbReference(), 2);  // the creator's and the container's
            f->addView(box);
            // Growing past the first 20 entries keeps every view.
            for (int i = 0; i < 25; ++i) f->addView(new ProbeView(CRect(0, 50, 5, 55), "many", &log));
            EXPECT_EQ(f->getNbViews(), 27);
            EXPECT_EQ(f->getView(0), v);
            EXPECT_EQ(f->getView(27), nullptr);
        });
        EXPECT_EQ(ProbeView::alive, before + 27);
        CFrame* frame = editor.frame();
        ProbeView* v = static_cast<ProbeView*>(frame->getView(0));
        v->remember();
        EXPECT_TRUE(frame->removeView(v, false));  // the reference the frame adopted stays with the caller
        EXPECT_FALSE(frame->removeView(v, false));
        EXPECT_EQ(v->getNbReference(), 2);
        v->forget();
        v->forget();
    }
    EXPECT_EQ(ProbeView::alive, before);  // closing the editor forgot every view
}

TEST(CFrame, ChangedViewsRedrawAtIdleAfterTheFirstFullDrawOnly) {
    gui_effect::GuiTestEffect effect(ossra::test::guiHostCallback, 100, 60);
    plat::Window* window = plat::Window::create(plat::Window::kOverlayWindowClass, 0, {0, 0, 100, 60});
    Log log;
    auto* frame = new CFrame(CRect(0, 0, 100, 60), window, effect.editor());
    auto* a = new ProbeView(CRect(0, 0, 40, 40), "a", &log);
    auto* b = new ProbeView(CRect(50, 0, 90, 40), "b", &log);
    frame->addView(a);
    frame->addView(b);
    a->setDirty(true);
    frame->idle();
    EXPECT_EQ(log, Log{});  // the host has not drawn the editor yet
    frame->draw(static_cast<CDrawContext*>(nullptr));
    EXPECT_EQ(log, (Log{"a draw", "b draw"}));
    log.clear();
    a->setDirty(true);
    frame->idle();
    frame->idle();
    EXPECT_EQ(log, Log{"a draw"});

    // One of the frame's own views redraws alone; a view inside a container redraws the whole frame.
    log.clear();
    auto* box = new CViewContainer(CRect(0, 45, 100, 60), frame);
    auto* inner = new ProbeView(CRect(0, 0, 10, 10), "inner", &log);
    box->addView(inner);
    frame->addView(box);
    b->redraw();
    inner->redraw();
    EXPECT_EQ(log, (Log{"b draw", "a draw", "b draw", "inner draw"}));
    delete frame;  // before its window
    window->release();
}

TEST(CFrame, ModalStateSizeCursorAndClose) {
    ProbeView *a = nullptr, *b = nullptr;
    GuiEditorFixture editor([&](CFrame* f, Log& log) {
        f->addView(a = new ProbeView(CRect(0, 0, 10, 10), "a", &log));
        f->addView(b = new ProbeView(CRect(20, 0, 30, 10), "b", &log));
    });
    CFrame* frame = editor.frame();
    EXPECT_TRUE(frame->setModalView(b));
    EXPECT_FALSE(frame->setModalView(a));
    EXPECT_EQ(frame->getModalView(), b);
    EXPECT_TRUE(frame->setModalView(nullptr));

    // The host resizes the window itself: the frame keeps its size.
    ossra::test::guiHostCalls().answers[kHyxHostCanDo] = 1;
    ossra::test::guiHostCalls().answers[kHyxHostSizeWindow] = 1;
    CRect size;
    EXPECT_FALSE(frame->setSize(200, 120));  // the size it has
    EXPECT_TRUE(frame->setSize(300, 150));
    EXPECT_EQ(frame->getViewSize(size), CRect(0, 0, 200, 120));
    EXPECT_EQ(ossra::test::guiHostCalls().canDo, std::vector<std::string>{"sizeWindow"});
    // A host that does not: the frame and its window grow.
    ossra::test::guiHostCalls().answers[kHyxHostSizeWindow] = 0;
    EXPECT_TRUE(frame->setSize(300, 150));
    EXPECT_EQ(frame->getViewSize(size), CRect(0, 0, 300, 150));
    EXPECT_EQ(editor.host->window()->portBounds(), (plat::Rect{0, 0, 300, 150}));

    struct Case {
        CCursorType type;
        int32_t cursor;
    } cases[] = {{kCursorWait, plat::kWatchCursor},    {kCursorHSize, plat::kCrossCursor},
                 {kCursorSizeAll, plat::kPlusCursor},  {kCursorNWSESize, plat::kCrossCursor},
                 {CCursorType(9), plat::kCrossCursor},  // unknown: unchanged
                 {kCursorDefault, plat::kArrowCursor}};
    for (const Case& c : cases) {
        frame->setCursor(c.type);
        EXPECT_EQ(plat::currentCursor(), c.cursor) << c.type;
    }
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isOpen());

    frame->beginEdit(3);
    frame->endEdit(3);
    EXPECT_EQ(ossra::test::guiHostCalls().edits, (std::vector<int32_t>{4, -4}));
}

}  // namespace

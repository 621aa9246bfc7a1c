// The GUI editor: its rectangle, what it does without a frame or a window, the knob mode, and the pacing of
// the idle that drag loops run, on a fake clock.
#include "hyx/AEffGUIEditor.h"

#include <gtest/gtest.h>

#include "gui_effect/GuiEditorFixture.h"
#include "platform/clock.h"
#include "platform/event_queue.h"
#include "platform/window.h"

namespace {

using gui_effect::GuiEditorFixture;
using gui_effect::GuiTestEffect;
using gui_effect::Log;
using gui_effect::ProbeView;
using ossra::test::guiHostCalls;

int masterIdles() { return guiHostCalls().count[kHyxHostIdle]; }

TEST(AEffGUIEditor, RegistersWithItsEffectAndAnswersItsOwnRect) {
    GuiTestEffect effect(ossra::test::guiHostCallback, 180, 90);
    EXPECT_EQ(effect.getEditor(), effect.editor());
    EXPECT_TRUE(effect.getAeffect()->flags & kHyxFlagHasEditor);
    ERect* first = nullptr;
    ERect* second = nullptr;
    EXPECT_EQ(effect.dispatcher(kHyxEditorGetRect, 0, 0, &first, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxEditorGetRect, 0, 0, &second, 0), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->right, 180);
    EXPECT_EQ(first->bottom, 90);
}

TEST(AEffGUIEditor, WithoutAFrameOrAWindowItDoesNothing) {
    GuiTestEffect effect(ossra::test::guiHostCallback);
    gui_effect::GuiTestEditor* editor = effect.editor();
    editor->setParameter(0, 0.5f);  // asks for an update
    effect.dispatcher(kHyxEditorIdle, 0, 0, nullptr, 0);
    EXPECT_EQ(editor->updates, 0);  // no window: no idle work at all
    EXPECT_EQ(effect.dispatcher(kHyxEditorMouse, 10, 10, nullptr, 0), 0);
    HyxKeyCode key{65, 0, 0, {}};
    EXPECT_EQ(editor->onKeyDown(key), -1);
    EXPECT_EQ(editor->onKeyUp(key), -1);
    EXPECT_FALSE(editor->onWheel(1.0f));
    ERect area{0, 0, 10, 10};
    editor->draw(&area);

    // Opened: the pending update runs at the first idle, once.
    {
        ossra::test::GuiHost host(effect.getAeffect());
        host.idle(2);
        EXPECT_EQ(editor->updates, 1);
        EXPECT_EQ(host.click({10, 10}), 1);
    }
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST(AEffGUIEditor, TheKnobModeIsSharedByEveryFrameOfThePlugIn) {
    GuiTestEffect other(ossra::test::guiHostCallback);
    GuiEditorFixture editor([](CFrame*, Log&) {});
    EXPECT_EQ(editor.host->setKnobMode(2), 1);
    EXPECT_EQ(editor.frame()->getKnobMode(), 2);
    EXPECT_EQ(other.vendorSpecific(gui_effect::kTestVendor, gui_effect::kKnobMode, nullptr, 0), 2);
    editor.host->setKnobMode(0);
    EXPECT_EQ(AEffGUIEditor::knobMode, 0);
}

TEST(AEffGUIEditor, DragIdleRedrawsAbout10TimesASecondWithFourMillisecondSlicesBetween) {
    plat::FakeClock clock(1000);
    GuiEditorFixture editor([](CFrame*, Log&) {});
    gui_effect::GuiTestEditor* e = editor.effect.editor();
    const int idles = e->idles;
    e->doIdleStuff();  // the time of the next idle has come: idle now
    EXPECT_EQ(e->idles, idles + 1);
    EXPECT_EQ(masterIdles(), 1);
    EXPECT_EQ(e->nextIdleTime(), 1100u);

    struct Case {
        uint32_t at;
        bool idles;
        uint32_t next;  // the next idle time afterwards
    } cases[] = {
        {1010, false, 1100},  // one 4 ms slice, then back to the drag loop
        {1045, false, 1100},  // 1049: still 51 ms ahead
        {1046, true, 1150},   // 1050: 50 ms ahead, close enough; the slice counts
        {1100, true, 1204},
    };
    for (const Case& c : cases) {
        clock.set(c.at);
        const int before = e->idles;
        const int masterBefore = masterIdles();
        e->doIdleStuff();
        EXPECT_EQ(e->idles, before + (c.idles ? 1 : 0)) << c.at;
        EXPECT_EQ(masterIdles(), masterBefore + (c.idles ? 1 : 0)) << c.at;  // the host hears of each idle once
        EXPECT_EQ(clock.now(), c.at + 4) << c.at;                            // the slice let its time pass
        EXPECT_EQ(e->nextIdleTime(), c.next) << c.at;
    }
}

TEST(AEffGUIEditor, DragIdleKeepsItsPaceAcrossTheWrapOfTheClock) {
    plat::FakeClock clock(0xFFFFFFF0u);
    GuiEditorFixture editor([](CFrame*, Log&) {});
    gui_effect::GuiTestEditor* e = editor.effect.editor();
    e->doIdleStuff();
    EXPECT_EQ(e->nextIdleTime(), 0x54u);  // wrapped
    const int idles = e->idles;
    clock.set(0xFFFFFFFAu);  // before the next idle, across the wrap
    e->doIdleStuff();
    EXPECT_EQ(e->idles, idles);
    clock.set(0x30u);
    e->doIdleStuff();
    EXPECT_EQ(e->idles, idles + 1);
}

TEST(AEffGUIEditor, DragIdleTakesAtMostOneQueuedWindowDrawEachTime) {
    plat::FakeClock clock(1000);
    GuiEditorFixture editor([](CFrame*, Log&) {});
    gui_effect::GuiTestEditor* e = editor.effect.editor();
    std::vector<plat::Window*> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(plat::Window::create(plat::Window::kDocumentWindowClass, 0, {0, 0, 10, 10}));
        others.back()->show();  // asks to be drawn
    }
    const size_t queued = plat::queuedEventCount();
    ASSERT_GE(queued, 3u);
    e->doIdleStuff();
    EXPECT_EQ(plat::queuedEventCount(), queued - 1);
    clock.set(1010);
    e->doIdleStuff();  // no idle this time: nothing taken
    EXPECT_EQ(plat::queuedEventCount(), queued - 1);
    clock.set(1100);
    e->doIdleStuff();
    EXPECT_EQ(plat::queuedEventCount(), queued - 2);
    for (plat::Window* w : others) w->release();
}

TEST(AEffGUIEditor, ADragLoopRedrawsChangedViewsWhileTheMouseIsHeld) {
    plat::FakeClock clock(1000);
    ProbeView* dragged = nullptr;
    GuiEditorFixture editor(
        [&](CFrame* f, Log& log) { f->addView(dragged = new ProbeView(CRect(0, 0, 100, 100), "dragged", &log)); });
    // A control's drag loop: while the button is held, change, read the mouse, run the editor's idle.
    int steps = 0;
    dragged->onMouse = [&](ProbeView* self) {
        CFrame* frame = self->getFrame();
        while (CDrawContext::getMouseButtons() & kMouseLeft) {
            self->setDirty(true);
            CPoint where;
            frame->getCurrentLocation(where);
            frame->doIdleStuff();
            ++steps;
        }
    };
    std::vector<ossra::test::GuiHost::Step> drag(60, {{50, 50}});
    editor.host->click({50, 50}, drag);
    EXPECT_EQ(steps, 61);  // every sample, then the release
    int draws = 0;
    for (const std::string& line : editor.log) draws += line == "dragged draw";
    // An idle at the press, then one each time the loop's slices bring the next idle within 50 ms: every 13
    // steps.
    EXPECT_EQ(draws, 5);
}

}  // namespace

// The event queue: windows that ask to be drawn, taking the first matching event, its dispatch, and the event
// loop's slice on a fake clock.
#include "platform/clock.h"
#include "platform/event_queue.h"
#include "platform/window.h"

#include <gtest/gtest.h>

namespace {

using plat::Window;

constexpr plat::EventType kDraw{plat::kEventClassWindow, plat::kWindowEventDrawContent};
constexpr plat::EventType kUpdate{plat::kEventClassWindow, plat::kWindowEventUpdate};

struct Draws {
    int count = 0;
    static int32_t handle(plat::Event&, void* data) {
        ++static_cast<Draws*>(data)->count;
        return plat::kEventHandled;
    }
};

Window* shownWindow(Draws& draws) {
    Window* w = Window::create(Window::kDocumentWindowClass, 0, {0, 0, 20, 20});
    w->installHandler({kDraw}, &Draws::handle, &draws);
    w->show();
    return w;
}

TEST(EventQueue, AnInvalidWindowAsksOnceAndDrawingTakesItsRequestAway) {
    ASSERT_EQ(plat::queuedEventCount(), 0u);
    Draws a, b;
    Window* first = shownWindow(a);
    Window* second = shownWindow(b);
    first->invalidate({0, 0, 5, 5});  // already waiting: asks no second time
    EXPECT_EQ(plat::queuedEventCount(), 2u);

    // Only the types asked for are taken, the first of them first.
    EXPECT_EQ(plat::acquireFirstMatchingEvent({kUpdate}), nullptr);
    plat::QueuedEvent* e = plat::acquireFirstMatchingEvent({kUpdate, kDraw});
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowId, first->id());
    EXPECT_EQ(plat::sendEventToDispatcherTarget(e), plat::kEventHandled);
    plat::releaseEvent(e);
    EXPECT_EQ(a.count, 1);
    EXPECT_TRUE(first->port().invalidArea().isEmpty());

    plat::drawWindows();  // the host's pass draws the second and so takes its request away
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(plat::queuedEventCount(), 0u);

    // A request outlived by its window is handled as nothing.
    second->invalidate({0, 0, 1, 1});
    e = plat::acquireFirstMatchingEvent({kDraw});
    second->release();
    EXPECT_EQ(plat::sendEventToDispatcherTarget(e), plat::kEventNotHandled);
    plat::releaseEvent(e);
    first->invalidate({0, 0, 1, 1});
    first->release();  // an ended window's requests leave the queue
    EXPECT_EQ(plat::queuedEventCount(), 0u);
}

TEST(EventQueue, ASliceOfTheEventLoopLetsAFakeClockMoveOn) {
    {
        plat::FakeClock clock(0xFFFFFFFEu);
        EXPECT_EQ(plat::FakeClock::installed(), &clock);
        plat::runCurrentEventLoop(4);
        EXPECT_EQ(plat::clockMilliseconds(), 2u);  // across the wrap
        clock.advance(10);
        EXPECT_EQ(plat::clockMilliseconds(), 12u);
    }
    EXPECT_EQ(plat::FakeClock::installed(), nullptr);
    const uint32_t before = plat::clockMilliseconds();
    plat::runCurrentEventLoop(4);  // the real clock: headless waits for nothing
    EXPECT_FALSE(plat::clockBefore(plat::clockMilliseconds(), before));
}

}  // namespace

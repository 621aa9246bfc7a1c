// Windows, window groups, their events and the backend, headless.
#include "platform/view.h"
#include "platform/window.h"
#include "platform/window_backend.h"
#include "platform/window_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::Event;
using plat::Rect;
using plat::Window;

// Records the events a target receives and answers as told.
struct Recorder {
    // Copies in order of arrival, taken after any activation answer has been written, so a
    // recorded question also shows its answer.
    std::vector<Event> events;
    // Returned for every event alike; set to handled, it also keeps the event from handlers
    // installed earlier on the same window.
    int32_t answer = plat::kEventNotHandled;
    int32_t clickActivation = -1;  // set on kWindowEventGetClickActivation when not -1

    // `data` must be the Recorder given at installation, since the cast is unchecked. The window
    // holds only this raw pointer, so the tests release the window while the Recorder is still in
    // scope.
    static int32_t handle(Event& event, void* data) {
        auto* self = static_cast<Recorder*>(data);
        // The activation answer travels in the event itself; the return value only says whether
        // the event was taken. At -1 the field keeps what the sender put there.
        if (self->clickActivation >= 0 && event.type.kind == plat::kWindowEventGetClickActivation)
            event.clickActivation = self->clickActivation;
        self->events.push_back(event);
        return self->answer;
    }
    // Drops the event class, so it suits a Recorder installed for one class. Comparing the whole
    // list catches an extra or misplaced event as well as a missing one.
    std::vector<uint32_t> kinds() const {
        std::vector<uint32_t> k;
        for (const Event& e : events) k.push_back(e.type.kind);
        return k;
    }
};

// What newWindow subscribes its recorder to. A kind not listed here does not reach that recorder,
// so a test for another window event has to add it first or it will see nothing.
constexpr std::initializer_list<plat::EventType> kWindowEvents = {
    {plat::kEventClassWindow, plat::kWindowEventDrawContent},
    {plat::kEventClassWindow, plat::kWindowEventGetClickActivation},
    {plat::kEventClassWindow, plat::kWindowEventShown},
    {plat::kEventClassWindow, plat::kWindowEventBoundsChanged},
    {plat::kEventClassWindow, plat::kWindowEventHandleContentClick},
    {plat::kEventClassWindow, plat::kWindowEventIdle},
};

// Null when create() refuses the bounds, hence the check before a handler is installed. The caller
// ends the window with release(); the recorder stays the caller's.
Window* newWindow(const Rect& bounds, Recorder* recorder = nullptr) {
    Window* w = Window::create(Window::kDocumentWindowClass, 0, bounds);
    if (w && recorder) w->installHandler(kWindowEvents, &Recorder::handle, recorder);
    return w;
}

TEST(Window, IsMadeHiddenAndInactiveWithAPortOfItsContentSize) {
    // Rectangles are left, top, right, bottom, so this one has a width of -1. It is refused, as is
    // a side one above kMaxSide in the next check, and there is no window to release.
    EXPECT_EQ(newWindow({0, 0, -1, 10}), nullptr);
    EXPECT_EQ(newWindow({0, 0, Window::kMaxSide + 1, 10}), nullptr);

    // The port keeps the size and drops the position: 420 - 100 by 290 - 50 gives 320 by 240 at 0,
    // 0.
    Window* a = newWindow({100, 50, 420, 290});
    Window* b = newWindow({0, 0, 0, 0});  // an empty window is a window
    ASSERT_TRUE(a && b);
    // Ids count up by one from window to window. The refused creations came before `a`, so this
    // does not tell whether they use up an id.
    EXPECT_EQ(b->id(), a->id() + 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(a->isActive());
    EXPECT_EQ(a->group(), nullptr);
    EXPECT_EQ(a->portBounds(), (Rect{0, 0, 320, 240}));
    EXPECT_EQ(a->contentView().frame(), (Rect{0, 0, 320, 240}));
    EXPECT_EQ(a->contentView().window(), a);
    EXPECT_EQ(a->port().pixel(0, 0), 0xFFFFFFFFu);  // opaque white
    a->release();
    b->release();
}

TEST(Window, ShowingInvalidatesTheContentAndSendsShownOnce) {
    Recorder r;
    Window* w = newWindow({0, 0, 40, 30}, &r);
    // Clears whatever area is pending, so the one checked below can only come from show().
    w->port().validate();
    w->show();
    // The window is already visible, so this call must send nothing; a second Shown event would
    // make the list below two long.
    w->show();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(r.kinds(), std::vector<uint32_t>{plat::kWindowEventShown});
    EXPECT_EQ(w->port().invalidArea(), (Rect{0, 0, 40, 30}));
    w->hide();
    EXPECT_FALSE(w->isVisible());
    w->release();
}

TEST(Window, BoundsChangesSayWhatChangedAndThePortFollowsTheSize) {
    Recorder r;
    Window* w = newWindow({10, 10, 110, 60}, &r);
    // The rows build on each other, each starting from the bounds the last one left. Row two moves
    // by 20, 30 and stays 100 by 50; row three keeps the origin 30, 40 and grows to 200 by 100;
    // the last changes both, so both bits are set.
    struct Case {
        Rect bounds;
        uint32_t change;  // 0: no event
    } cases[] = {
        {{10, 10, 110, 60}, 0},
        {{30, 40, 130, 90}, plat::kBoundsChangeOriginChanged},
        {{30, 40, 230, 140}, plat::kBoundsChangeSizeChanged},
        {{0, 0, 50, 50}, plat::kBoundsChangeOriginChanged | plat::kBoundsChangeSizeChanged},
    };
    for (const Case& c : cases) {
        r.events.clear();
        // Read before the call, because the event has to carry the old bounds and the window no
        // longer knows them afterwards.
        const Rect before = w->bounds();
        EXPECT_TRUE(w->setBounds(c.bounds));
        EXPECT_EQ(w->bounds(), c.bounds);
        EXPECT_EQ(w->portBounds(), (Rect{0, 0, c.bounds.width(), c.bounds.height()}));
        EXPECT_EQ(w->contentView().frame(), w->portBounds());
        // Setting the bounds the window already has succeeds but counts as no change, so handlers
        // hear nothing.
        if (c.change == 0) {
            EXPECT_TRUE(r.events.empty());
            continue;
        }
        // Fatal on purpose: the lines below index events[0], which an empty list does not have.
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].boundsChange, c.change);
        EXPECT_EQ(r.events[0].previousBounds, before);
        EXPECT_EQ(r.events[0].currentBounds, c.bounds);
    }
    // A width of -5 is refused as it is at creation, and the window keeps the bounds of the last
    // row.
    EXPECT_FALSE(w->setBounds({0, 0, -5, 10}));
    EXPECT_EQ(w->bounds(), (Rect{0, 0, 50, 50}));
    w->release();
}

TEST(Window, AMoveCarriesTheOtherWindowsOfAMoveTogetherGroupOnly) {
    Window* host = newWindow({100, 100, 500, 400});
    Recorder overlayEvents;
    Window* overlay = newWindow({120, 130, 220, 180}, &overlayEvents);
    Window* outsider = newWindow({0, 0, 10, 10});
    plat::WindowGroup* parent = plat::WindowGroup::create(plat::WindowGroup::kMoveTogether);
    plat::WindowGroup* group = plat::WindowGroup::create(31);
    // The parent moves its windows together too, so a move that wrongly climbed from `group` to
    // its parent would show up in this window's bounds.
    parent->add(outsider);
    EXPECT_TRUE(group->setParent(parent));
    EXPECT_FALSE(parent->setParent(group));  // no cycles
    group->add(host);
    group->add(overlay);
    EXPECT_EQ(host->group(), group);

    // A move by 10, -10 at the same size. The overlay gets the same offset: 120, 130 becomes 130,
    // 120.
    host->setBounds({110, 90, 510, 390});
    EXPECT_EQ(overlay->bounds(), (Rect{130, 120, 230, 170}));
    // The carried window gets one event of its own, and only for the origin, since its size stays.
    ASSERT_EQ(overlayEvents.events.size(), 1u);
    EXPECT_EQ(overlayEvents.events[0].boundsChange, plat::kBoundsChangeOriginChanged);
    EXPECT_EQ(outsider->bounds(), (Rect{0, 0, 10, 10}));  // the parent group is not carried along

    // From 130, 120 to 0, 0 is an offset of -130, -120, which takes the host from 110, 90 to -20,
    // -30. Negative positions are accepted.
    overlay->setBounds({0, 0, 100, 50});  // a member carries the others as well
    EXPECT_EQ(host->bounds(), (Rect{-20, -30, 380, 270}));

    // Sets nothing and clears kMoveTogether. The host then moves by 20, 30 while the overlay stays
    // where it was.
    group->changeAttributes(0, plat::WindowGroup::kMoveTogether);
    host->setBounds({0, 0, 400, 300});
    EXPECT_EQ(overlay->bounds(), (Rect{0, 0, 100, 50}));

    parent->add(host);  // leaves `group`
    EXPECT_EQ(group->windows(), std::vector<Window*>{overlay});
    group->release();
    parent->release();
    overlay->release();  // the windows held the groups until now
    host->release();
    outsider->release();
}

TEST(Window, AClickActivatesAndIsHandledAsTheActivationAnswerSays) {
    // One row for each possible answer. The first shows the default: without an answer the window
    // activates and drops the click, just as with kActivateAndIgnoreClick.
    struct Case {
        int32_t activation;  // -1: no handler answers
        bool activated, clickSent;
    } cases[] = {
        {-1, true, false},
        {plat::kActivateAndIgnoreClick, true, false},
        {plat::kDoNotActivateAndIgnoreClick, false, false},
        {plat::kDoNotActivateAndHandleClick, false, true},
        {plat::kActivateAndHandleClick, true, true},
    };
    for (const Case& c : cases) {
        // A new recorder and window for each row, because a window left active by one row would
        // not be asked in the next.
        Recorder r;
        // In the -1 row the recorder still receives the question and reports it handled, but
        // writes no answer, so the value preset by the sender decides.
        r.clickActivation = c.activation;
        // The recorder takes what it gets, so click() can return true in the rows where the
        // content click is sent.
        r.answer = plat::kEventHandled;
        Window* w = newWindow({0, 0, 100, 100}, &r);
        EXPECT_FALSE(w->click({5, 6}));  // hidden: nothing
        w->show();
        // Drops the Shown event, so that events[0] is the activation question.
        r.events.clear();
        EXPECT_EQ(w->click({5, 6}), c.clickSent) << c.activation;
        EXPECT_EQ(w->isActive(), c.activated) << c.activation;
        // The question always comes first; only a click that is passed on adds a second event.
        // Fatal, because events[1] is read below.
        ASSERT_EQ(r.events.size(), c.clickSent ? 2u : 1u);
        EXPECT_EQ(r.events[0].type.kind, plat::kWindowEventGetClickActivation);
        if (c.clickSent) {
            EXPECT_EQ(r.events[1].type.kind, plat::kWindowEventHandleContentClick);
            EXPECT_EQ(r.events[1].mouse, (plat::Point{5, 6}));
        }
        w->release();
    }

    Recorder r;
    Window* active = newWindow({0, 0, 100, 100}, &r);
    active->show();
    active->activate(true);
    r.events.clear();
    active->click({1, 2});  // an active window takes the click without being asked
    EXPECT_EQ(r.kinds(), std::vector<uint32_t>{plat::kWindowEventHandleContentClick});
    active->release();
}

TEST(Window, InputGoesToTheHandlersAndATakenMouseDownTakesTheClick) {
    // Two handlers share the window: `content` hears the window events, `input` only mouse-down,
    // wheel and raw key-down.
    Recorder content, input;
    Window* w = newWindow({0, 0, 100, 100}, &content);
    w->installHandler({{plat::kEventClassMouse, plat::kMouseEventDown},
                       {plat::kEventClassMouse, plat::kMouseEventWheelMoved},
                       {plat::kEventClassKeyboard, plat::kKeyEventRawKeyDown}},
                      &Recorder::handle, &input);
    EXPECT_FALSE(w->key(plat::kKeyEventRawKeyDown, 'a', 0, 0));  // hidden: nothing
    w->show();
    // An active window sends no activation question, so what `content` records from here on is
    // content clicks alone.
    w->activate(true);
    content.events.clear();
    content.answer = plat::kEventHandled;

    EXPECT_TRUE(w->click({5, 6}));  // the mouse-down is not taken: the content click follows
    EXPECT_EQ(content.kinds(), std::vector<uint32_t>{plat::kWindowEventHandleContentClick});
    input.answer = plat::kEventHandled;
    EXPECT_TRUE(w->click({7, 8}));  // taken: no content click
    EXPECT_EQ(content.events.size(), 1u);

    EXPECT_TRUE(w->key(plat::kKeyEventRawKeyDown, 'a', plat::kVirtualKeyUp, 3));
    EXPECT_TRUE(w->wheel({1, 2}, -1.5f));
    // Two mouse-downs, the key and the wheel, in that order. The key sent while the window was
    // hidden is not among them, or there would be five.
    ASSERT_EQ(input.events.size(), 4u);
    EXPECT_EQ(input.events[1].mouse, (plat::Point{7, 8}));
    EXPECT_EQ(input.events[2].character, uint32_t('a'));
    EXPECT_EQ(input.events[2].virtualKey, plat::kVirtualKeyUp);
    EXPECT_EQ(input.events[2].modifiers, 3u);
    EXPECT_EQ(input.events[3].wheelDelta, -1.5f);
    input.answer = plat::kEventNotHandled;
    EXPECT_FALSE(w->key(plat::kKeyEventRawKeyUp, 'a', 0, 0));  // no handler for it
    w->release();
}

TEST(Window, DrawingAndIdleReachShownWindowsOnly) {
    Recorder shownEvents, hiddenEvents;
    Window* shown = newWindow({0, 0, 60, 40}, &shownEvents);
    Window* hidden = newWindow({0, 0, 60, 40}, &hiddenEvents);
    shown->show();
    shownEvents.events.clear();

    // show() left the whole port invalid. The first draw uses that area up, so the second has
    // nothing to send, and the list below holds one idle and one draw.
    plat::idleWindows();
    plat::drawWindows();
    plat::drawWindows();  // nothing left to draw
    EXPECT_EQ(shownEvents.kinds(), (std::vector<uint32_t>{plat::kWindowEventIdle, plat::kWindowEventDrawContent}));
    EXPECT_TRUE(hiddenEvents.events.empty());
    EXPECT_TRUE(shown->port().invalidArea().isEmpty());

    shown->invalidate({10, 10, 20, 20});
    shown->invalidate({50, 30, 90, 90});  // clipped to the port
    // The invalid area is a single rectangle around all parts. The second part is cut to {50, 30,
    // 60, 40} by the 60 by 40 port; joined with {10, 10, 20, 20} it gives {10, 10, 60, 40}.
    EXPECT_EQ(shown->port().invalidArea(), (Rect{10, 10, 60, 40}));
    shown->release();
    hidden->release();
}

// A handler that ends another window in the middle of a pass.
struct Ender {
    // Released on the first event and then set to null, so that a later event does not release it
    // a second time.
    Window* victim;
    static int32_t handle(Event&, void* data) {
        auto* self = static_cast<Ender*>(data);
        if (self->victim) self->victim->release();
        self->victim = nullptr;
        return plat::kEventHandled;
    }
};

TEST(Window, APassSkipsWindowsEndedByAnEarlierHandler) {
    Ender ender;
    Recorder later;
    Window* first = newWindow({0, 0, 10, 10});
    Window* second = newWindow({0, 0, 10, 10}, &later);
    ender.victim = second;
    // The pass has to reach `first` before `second`. In the other order `later` would record an
    // idle event and the test would fail.
    first->installHandler({{plat::kEventClassWindow, plat::kWindowEventIdle}}, &Ender::handle, &ender);
    first->show();
    second->show();
    later.events.clear();
    plat::idleWindows();
    EXPECT_TRUE(later.events.empty());
    // Only this one is left to release; the handler has already released `second`.
    first->release();
}

TEST(Window, HandlersAreAskedNewestFirstUntilOneTakesTheEvent) {
    Recorder older, newer;
    Window* w = newWindow({0, 0, 10, 10}, &older);
    plat::EventHandler* h = w->installHandler(kWindowEvents, &Recorder::handle, &newer);
    w->show();
    // Set after show(), so the Shown event passes `newer` untaken and reaches `older`. The idle
    // event is taken here and goes no further.
    newer.answer = plat::kEventHandled;
    w->idle();
    EXPECT_EQ(newer.events.size(), 2u);  // shown, idle
    EXPECT_EQ(older.kinds(), std::vector<uint32_t>{plat::kWindowEventShown});
    w->removeHandler(h);
    w->idle();
    // With the newer handler removed, idle reaches the older one again: Shown and this idle make
    // two.
    EXPECT_EQ(older.events.size(), 2u);
    w->release();
}

TEST(Window, TheRecordingBackendSeesEveryChange) {
    plat::RecordingWindowBackend backend;
    // Returns the backend it replaces, so null means none was set before. The backend lives on
    // this test's stack and is held by pointer, so it has to be unset again before the test
    // returns.
    EXPECT_EQ(plat::setWindowBackend(&backend), nullptr);
    Window* w = newWindow({0, 0, 30, 20});
    // Ids run on from window to window, so the number depends on the windows made before this test
    // and has to be read from the window.
    const std::string id = std::to_string(w->id());
    w->show();
    plat::drawWindows();
    w->setBounds({5, 5, 35, 25});
    w->hide();
    w->release();
    EXPECT_EQ(plat::setWindowBackend(nullptr), &backend);
    // One line per change, in the order of the calls. The draw line names the area drawn, here the
    // whole 30 by 20 port that show() invalidated; the bounds line has the new position at the
    // same size.
    EXPECT_EQ(backend.log,
              (std::vector<std::string>{"create " + id + " class 6", "show " + id, "draw " + id + " 0 0 30 20",
                                        "bounds " + id + " 5 5 35 25", "hide " + id, "destroy " + id}));
}

TEST(Window, AnEndedWindowLeavesNoCurrentPort) {
    Window* w = newWindow({0, 0, 10, 10});
    // The current port is a global pointer to a port that belongs to the window, so release() has
    // to clear it or it would dangle.
    plat::setCurrentPort(&w->port());
    EXPECT_EQ(plat::currentPort(), &w->port());
    w->release();
    EXPECT_EQ(plat::currentPort(), nullptr);
}

}  // namespace

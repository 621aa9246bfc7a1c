// Handler chains: handlers that change the chain, or end its target, while they run.
#include "platform/events.h"
#include "platform/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::Event;
using plat::EventHandler;
using plat::View;

constexpr plat::EventType kBounds{plat::kEventClassControl, plat::kControlEventBoundsChanged};

// A handler whose action the test chooses; it records its name in a shared log.
struct Step {
    std::string name;
    std::vector<std::string>* log;
    int32_t answer = plat::kEventNotHandled;
    View* target = nullptr;
    EventHandler* remove = nullptr;  // removes this handler of the target when it runs
    bool endTarget = false;          // drops the test's reference on the target (the last one)
    bool callNext = false;
    int32_t nextAnswer = 0;

    static int32_t handle(Event& event, void* data) {
        auto* s = static_cast<Step*>(data);
        s->log->push_back(s->name);
        if (s->remove) s->target->removeHandler(s->remove);
        if (s->callNext) s->nextAnswer = s->target->callNextHandler(event);
        if (s->endTarget) s->target->release();
        return s->answer;
    }
};

View* newView() { return View::createUserPane({0, 0, 10, 10}, 0); }

void touch(View* v) { v->setFrame(v->frame().offset(1, 0)); }

TEST(EventTarget, AHandlerMayRemoveItselfOrAnotherWhileItRuns) {
    std::vector<std::string> log;
    View* v = newView();
    Step a{"a", &log}, b{"b", &log}, c{"c", &log};
    a.target = b.target = c.target = v;
    EventHandler* ha = v->installHandler({kBounds}, &Step::handle, &a);
    v->installHandler({kBounds}, &Step::handle, &b);
    EventHandler* hc = v->installHandler({kBounds}, &Step::handle, &c);
    c.remove = hc;  // itself
    b.remove = ha;  // one not yet asked
    touch(v);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));
    log.clear();
    touch(v);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    v->release();
}

TEST(EventTarget, AHandlerThatEndsItsTargetStopsTheSend) {
    std::vector<std::string> log;
    View* v = newView();
    Step older{"older", &log}, ender{"ender", &log};
    ender.target = v;
    ender.endTarget = true;
    v->installHandler({kBounds}, &Step::handle, &older);
    v->installHandler({kBounds}, &Step::handle, &ender);
    touch(v);  // ASan: nothing is touched after the view ended
    EXPECT_EQ(log, std::vector<std::string>{"ender"});
}

TEST(EventTarget, CallNextHandlerAsksTheRestOfTheChainOnce) {
    std::vector<std::string> log;
    View* v = newView();
    Step oldest{"oldest", &log}, middle{"middle", &log}, newest{"newest", &log};
    middle.answer = 7;
    newest.target = v;
    newest.callNext = true;  // and then passes the event on itself
    v->installHandler({kBounds}, &Step::handle, &oldest);
    v->installHandler({kBounds}, &Step::handle, &middle);
    v->installHandler({kBounds}, &Step::handle, &newest);
    touch(v);
    EXPECT_EQ(log, (std::vector<std::string>{"newest", "middle", "oldest"}));  // oldest: after the one that took it
    EXPECT_EQ(newest.nextAnswer, 7);
    Event outside(kBounds);
    EXPECT_EQ(v->callNextHandler(outside), plat::kEventNotHandled);
    v->release();
}

}  // namespace

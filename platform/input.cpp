#include "platform/input.h"

#include "platform/window.h"
#include "platform/window_backend.h"

#include <deque>

namespace plat {
namespace {

MouseSample state;
std::deque<MouseSample> script;
uint32_t polls = 0;  // queries since the last input
uint32_t doubleClick = kDefaultDoubleClickTime;

// Headless, every query counts towards the limit; a person's backend polls as long as the person holds on.
void countPoll() {
    if (windowBackend().providesInput()) return;
    if (++polls > kMaxMousePolls) {
        polls = 0;  // the next test starts afresh
        throw MousePollLimit();
    }
}

}  // namespace

int32_t mouseButton() {
    countPoll();
    return state.button;
}

uint32_t keyModifiers() {
    countPoll();
    return state.modifiers;
}

Point mouseLocation() {
    countPoll();
    if (windowBackend().providesInput()) {
        windowBackend().pumpInput();  // sets the state through setMouseState
        return state.where;
    }
    if (!script.empty()) {
        state = script.front();
        script.pop_front();
    } else {
        state.button = kNoButton;
    }
    return state.where;
}

Point mouseLocationInPort(const Port* port) {
    const Point global = mouseLocation();
    if (const Window* window = Window::ofPort(port)) {
        const Rect content = window->bounds();
        return {global.h - content.left, global.v - content.top};
    }
    return global;
}

void setMouseState(const MouseSample& sample) {
    state = sample;
    script.clear();
    polls = 0;
}

void setMouseScript(std::vector<MouseSample> samples) {
    script.assign(samples.begin(), samples.end());
    polls = 0;
}

size_t mouseScriptRemaining() { return script.size(); }

uint32_t doubleClickTime() { return doubleClick; }

void setDoubleClickTime(uint32_t milliseconds) { doubleClick = milliseconds; }

}  // namespace plat

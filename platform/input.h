// The mouse and the modifier keys as the whole process sees them: which button is held, where the mouse is
// and which modifier keys are down. Editors poll this state inside their own drag loops.
//
// Input comes from the window backend (a person's mouse and keyboard, window_backend.h) or, headless, from a
// test, which sets the state now and gives a script of samples: each position query takes the next sample
// (position, button and modifiers), and once the script has run out every button reads released, so a drag
// loop that polls the position always ends. Headless, a loop that polls more than kMaxMousePolls times
// without any new input throws MousePollLimit, so a faulty loop fails its test instead of hanging it.
//
// The button and modifier queries read the state as of the last input taken; only the position query takes
// new input (the next sample, or what the backend has received), so a quick press and release is seen as a
// press by the click's own first check and as a release after the drag loop's next position poll.
// Main thread only.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace plat {

class Port;

// The button held: one at a time, numbered as the toolkit reads them.
enum MouseButton : int32_t {
    kNoButton = 0,
    kLeftButton = 1,
    kRightButton = 2,
    kMiddleButton = 3,
};

// Modifier keys (bits). On a PC keyboard: Ctrl is command, Alt is option, the Windows (super) key is control.
enum : uint32_t {
    kModifierCommand = 1,
    kModifierShift = 2,
    kModifierOption = 4,
    kModifierControl = 8,
};

struct MouseSample {
    Point where;  // on the virtual screen (global coordinates)
    int32_t button = kNoButton;
    uint32_t modifiers = 0;

    bool operator==(const MouseSample&) const = default;
};

constexpr uint32_t kMaxMousePolls = 100000;

struct MousePollLimit : std::runtime_error {
    MousePollLimit() : std::runtime_error("the mouse was polled too often without new input: a drag loop never ends") {}
};

// The state now, as of the last input taken; neither query takes new input.
int32_t mouseButton();
uint32_t keyModifiers();
// Takes new input (the backend's, or the script's next sample) and answers the position, globally or in the
// local coordinates of a port: a window's port has the window's content at (0, 0); any other port the screen.
Point mouseLocation();
Point mouseLocationInPort(const Port* port);

// Input given by a backend or a test: the state now. It ends a script and starts the poll count afresh.
void setMouseState(const MouseSample& state);
// Samples for the next position queries, one each; the state stays until the first query takes a sample.
void setMouseScript(std::vector<MouseSample> samples);
// Samples the script still holds.
size_t mouseScriptRemaining();

// The longest time between two clicks that make a double click, in milliseconds: kDefaultDoubleClickTime
// unless a backend or a test sets another.
constexpr uint32_t kDefaultDoubleClickTime = 500;
uint32_t doubleClickTime();
void setDoubleClickTime(uint32_t milliseconds);

}  // namespace plat

// A small host for editor tests: it plays the codec module's part for an effect plug-in's editor, headless by
// default, so a test drives any editor (the toolkit's, the framework's, a plug-in's) as the host would and
// looks at the pixels.
//
//   AEffect* effect = ...;                        // the plug-in's entry record (made with guiHostCallback)
//   ossra::test::GuiHost host(effect);            // 13: the rectangle; a window of that size; 14: open; the
//                                                 // first full draw (16)
//   host.click({40, 30});                         // press at (40, 30), release at the first position poll
//   host.click({40, 30}, {{{40, 20}}, {{40, 10}}});   // press, then a drag through two samples, then release
//   host.idle();                                  // 19: the editor redraws what changed
//   host.keyDown(0, plat::kVirtualKeyUp);          // window handlers first, else 59
//   host.wheel({40, 30}, 1.0f);                   // the mouse there, then the wheel vendor call
//   host.dropFiles({"/tmp/a.wav"}, {10, 10});     // 0 when a view of the editor took it
//   host.snapshot("knob_turned");                 // build/snapshots/knob_turned.png
//
// Points are in the window's content coordinates (the editor's own). Every call into the plug-in runs with the
// window's port current (and the plug-in's resource map, when given), and the previous ones are put back.
// Mouse input is the platform's headless script (platform/input.h): each mouse-position query the editor makes
// takes the next drag sample, and once the samples run out the button reads released. The host works the same
// with a screen backend installed (platform/sdl_window_backend.h): then the window appears and real input
// reaches it through the same handlers.
//
// Host-callback requests of the effect are counted by guiHostCallback (masterIdle, beginEdit, endEdit...).
// Main thread only; one host per editor; the effect outlives the host.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hyx/AEffect.h"
#include "platform/drag.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/resources.h"

namespace plat {
struct Event;
struct EventHandler;
class Port;
class Window;
}  // namespace plat

namespace ossra::test {

// What the effect asked of its host through guiHostCallback, and what the host answers.
struct GuiHostCalls {
    std::map<int32_t, int> count;         // requests by host-callback opcode
    std::map<int32_t, intptr_t> answers;  // answers by opcode (the version opcode answers 2400 unless set)
    std::vector<std::string> canDo;       // the texts asked with kHyxHostCanDo
    std::vector<int32_t> edits;           // beginEdit(i) as i + 1, endEdit(i) as -(i + 1), in order

    void clear() { *this = GuiHostCalls(); }
};
GuiHostCalls& guiHostCalls();
// The host callback to construct a test effect with.
intptr_t guiHostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

class GuiHost {
public:
    struct Options {
        plat::Point position{100, 80};       // where the window's content lies on the virtual screen
        plat::ResourceFile resourceMap = 0;  // current during every call into the plug-in (0: none)
    };
    // One sample of a drag: where the mouse is, and what is held there.
    struct Step {
        plat::Point where;
        int32_t button = plat::kLeftButton;
        uint32_t modifiers = 0;  // plat::kModifier... bits
    };

    // Opens the editor as the codec module does; a plug-in that answers no rectangle fails the calling test
    // and leaves the host closed.
    explicit GuiHost(AEffect* effect);
    GuiHost(AEffect* effect, const Options& options);
    GuiHost(const GuiHost&) = delete;
    GuiHost& operator=(const GuiHost&) = delete;
    ~GuiHost();  // close()

    // Sends the editor's close (15) and ends the window; nothing when closed already.
    void close();
    bool isOpen() const { return m_window != nullptr; }

    plat::Window* window() const { return m_window; }
    plat::Port& port();
    ERect editorRect() const { return m_rect; }

    // Host idle calls (19).
    void idle(int times = 1);
    // The host's full draw: the whole window invalid, then drawn through the editor (16).
    void draw();
    // A click at `where` with `button` and `modifiers` held there; `drag` samples follow, one per
    // mouse-position query, then the button reads released. Through the window, as the host's event loop
    // clicks: the window's mouse-down handlers first, then the editor's mouse (17). Answers the editor's
    // answer (-1 when the click never reached it).
    intptr_t click(plat::Point where, const std::vector<Step>& drag = {}, int32_t button = plat::kLeftButton,
                   uint32_t modifiers = 0);
    // Keys: the window's key handlers first, then the editor (59, 60; index = character, value = virtual key,
    // opt = modifier byte). The window's handlers see the modifier byte as their modifiers, and a key that
    // arrives from a screen backend carries the platform's modifier bits (plat::kModifier...) as its byte.
    // Answers the editor's answer, or 1 when a window handler took the key.
    intptr_t keyDown(int32_t character, uint8_t virtualKey = 0, uint8_t modifier = 0);
    intptr_t keyUp(int32_t character, uint8_t virtualKey = 0, uint8_t modifier = 0);
    // The wheel over `where` (the mouse goes there, released, with `modifiers`): the vendor call 'kvCA' 'Whee'
    // (50, opt = distance). The editor's answer.
    intptr_t wheel(plat::Point where, float distance, uint32_t modifiers = 0);
    // Drops at `where`: 0 when the editor accepted, plat::kDragNotAcceptedErr otherwise.
    int32_t dropFiles(const std::vector<std::string>& paths, plat::Point where);
    int32_t dropText(const std::string& text, plat::Point where);
    int32_t drop(plat::Drag& drag);  // the drag's point is global (see toGlobal)
    // The knob mode (61); the editor's answer.
    intptr_t setKnobMode(int32_t mode);
    // Any dispatcher call, inside the port switch.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);

    // Writes the window's pixels as build/snapshots/<name>.png and answers the path.
    std::string snapshot(const std::string& name);
    uint32_t pixel(plat::Point where) const;  // 0xRRGGBBAA; 0 outside the window
    plat::Point toGlobal(plat::Point local) const;

private:
    static int32_t handleEvent(plat::Event& event, void* host);
    void open();
    intptr_t key(uint32_t kind, int32_t character, uint8_t virtualKey, uint8_t modifier);

    AEffect* m_effect;
    Options m_options;
    ERect m_rect{};
    plat::Window* m_window = nullptr;
    plat::EventHandler* m_handler = nullptr;
    intptr_t m_lastAnswer = -1;  // of the last editor call made from a window event
    bool m_answered = false;
};

}  // namespace ossra::test

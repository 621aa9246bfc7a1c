/*
 * Plays the host for an effect's editor by way of a window: input goes into the window as events,
 * handleEvent turns them into dispatcher calls, and the answer travels back through m_lastAnswer
 * and m_answered. The input methods clear m_answered before they send an event, so afterwards they
 * can tell an editor's answer from an event that never got to the editor. The constructor opens
 * the editor, and a null m_window marks the host as closed from then on. The record of host
 * callbacks is one object for the whole process, so it carries over from one host to the next
 * until it is cleared.
 */
#include "tests/support/gui_host.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/port.h"
#include "platform/window.h"
#include "tests/support/pixels.h"

namespace ossra::test {
namespace {

constexpr int32_t kWheelVendor = hyxFourCC("kvCA");
constexpr int32_t kWheelCall = hyxFourCC("Whee");
constexpr intptr_t kHostVersion = 2400;

// The window's port and the plug-in's resource map are current for one call; the previous ones come back.
class CallScope {
public:
    CallScope(plat::Window* window, plat::ResourceFile resourceMap) : m_savedPort(plat::currentPort()) {
        // The old map is read only when a new one replaces it; m_savedMap left at 0 tells the
        // destructor that no map was switched.
        if (resourceMap > 0) {
            m_savedMap = plat::currentResourceFile();
            plat::useResourceFile(resourceMap);
        }
        // There is no window yet while open() asks for the rectangle, so that call runs with
        // whatever port was current.
        if (window) plat::setCurrentPort(&window->port());
    }
    ~CallScope() {
        plat::setCurrentPort(m_savedPort);
        if (m_savedMap > 0) plat::useResourceFile(m_savedMap);
    }
    // A copy would put the old port and map back a second time, at the wrong moment.
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    plat::Port* m_savedPort;
    plat::ResourceFile m_savedMap = 0;
};

}  // namespace

GuiHostCalls& guiHostCalls() {
    static GuiHostCalls calls;
    return calls;
}

// Records the request first and answers second, so a request with a prepared answer is still
// counted. A prepared answer wins even when it is 0: with answers[kHyxHostVersion] = 0 the effect
// gets 0, not 2400.
intptr_t guiHostCallback(AEffect*, int32_t opcode, int32_t index, intptr_t, void* ptr, float) {
    GuiHostCalls& calls = guiHostCalls();
    ++calls.count[opcode];
    if (opcode == kHyxHostCanDo && ptr) calls.canDo.emplace_back(static_cast<const char*>(ptr));
    // The added 1 gives parameter 0 a sign: its begin is 1 and its end is -1, where a plain index
    // would be 0 for both.
    if (opcode == kHyxHostBeginEdit) calls.edits.push_back(index + 1);
    if (opcode == kHyxHostEndEdit) calls.edits.push_back(-(index + 1));
    auto it = calls.answers.find(opcode);
    if (it != calls.answers.end()) return it->second;
    return opcode == kHyxHostVersion ? kHostVersion : 0;
}

GuiHost::GuiHost(AEffect* effect) : GuiHost(effect, Options{}) {}

GuiHost::GuiHost(AEffect* effect, const Options& options) : m_effect(effect), m_options(options) { open(); }

GuiHost::~GuiHost() { close(); }

// The order matters: the rectangle gives the window its size, and the window must exist before the
// editor can be opened in it. ADD_FAILURE does not stop the constructor, so each early return
// leaves m_window null.
void GuiHost::open() {
    if (!m_effect) {
        ADD_FAILURE() << "no effect to open an editor of";
        return;
    }
    ERect* rect = nullptr;
    // The plug-in gets the address of the pointer and stores its own record's address there; a
    // pointer still null means no answer.
    dispatch(kHyxEditorGetRect, 0, 0, &rect);
    if (!rect) {
        ADD_FAILURE() << "the editor answers no rectangle";
        return;
    }
    m_rect = *rect;  // the plug-in's record: copied at once
    const plat::Point at = m_options.position;
    // Only the rectangle's size counts, not its origin: 300 wide and 200 high at position (100,
    // 80) gives left 100, top 80, right 400, bottom 280.
    m_window =
        plat::Window::create(plat::Window::kOverlayWindowClass, plat::Window::kStandardHandlerAttribute,
                             {at.h, at.v, at.h + (m_rect.right - m_rect.left), at.v + (m_rect.bottom - m_rect.top)});
    if (!m_window) {
        ADD_FAILURE() << "the editor's rectangle makes no window";
        return;
    }
    m_handler = m_window->installHandler({{plat::kEventClassWindow, plat::kWindowEventDrawContent},
                                          {plat::kEventClassWindow, plat::kWindowEventGetClickActivation},
                                          {plat::kEventClassWindow, plat::kWindowEventHandleContentClick},
                                          {plat::kEventClassKeyboard, plat::kKeyEventRawKeyDown},
                                          {plat::kEventClassKeyboard, plat::kKeyEventRawKeyRepeat},
                                          {plat::kEventClassKeyboard, plat::kKeyEventRawKeyUp},
                                          {plat::kEventClassMouse, plat::kMouseEventWheelMoved}},
                                         &handleEvent, this);
    m_window->activate(true);
    m_window->show();
    dispatch(kHyxEditorOpen, 0, 0, m_window);
    m_window->draw();  // the host's first full draw
}

// The editor is closed while its window, port and handler still exist; only then are they taken
// away. The null pointer turns the destructor's call into a no-op after an explicit close.
void GuiHost::close() {
    if (!m_window) return;
    dispatch(kHyxEditorClose);
    m_window->removeHandler(m_handler);
    m_window->release();
    m_window = nullptr;
}

plat::Port& GuiHost::port() { return m_window->port(); }

// Scopes may nest, as when an editor call sets off a window event that dispatches again; each one
// puts back what it found. Without an effect the answer is 0 and nothing is switched.
intptr_t GuiHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    if (!m_effect) return 0;
    CallScope scope(m_window, m_options.resourceMap);
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

int32_t GuiHost::handleEvent(plat::Event& event, void* data) {
    auto* self = static_cast<GuiHost*>(data);
    // Keys are sorted out by class first because the switch below looks at the kind alone. A key
    // repeat goes to the editor as another key-down.
    if (event.type.eventClass == plat::kEventClassKeyboard) {
        const int32_t opcode = event.type.kind == plat::kKeyEventRawKeyUp ? kHyxEditorKeyUp : kHyxEditorKeyDown;
        self->m_lastAnswer =
            self->dispatch(opcode, int32_t(event.character), event.virtualKey, nullptr, float(event.modifiers));
        self->m_answered = true;
        // For keys -1 is the refusal, so an answer of 0 still counts as handled; for the mouse and
        // the wheel 0 is the refusal.
        return self->m_lastAnswer != -1 ? plat::kEventHandled : plat::kEventNotHandled;
    }
    switch (event.type.kind) {
        case plat::kWindowEventDrawContent: {
            const plat::Rect b = self->m_window->portBounds();
            // The record lives on this stack frame, so it is valid for the draw call only. Drawing
            // leaves m_lastAnswer and m_answered alone, so a redraw during a click cannot replace
            // the click's answer.
            ERect area{int16_t(b.top), int16_t(b.left), int16_t(b.bottom), int16_t(b.right)};
            self->dispatch(kHyxEditorDraw, 0, 0, &area);
            return plat::kEventHandled;
        }
        case plat::kWindowEventGetClickActivation:
            // The click that brings the window to the front is also passed on to the content, not
            // used up by the activation.
            event.clickActivation = plat::kActivateAndHandleClick;
            return plat::kEventHandled;
        case plat::kWindowEventHandleContentClick:
            // The horizontal position travels as the index and the vertical one as the value.
            self->m_lastAnswer = self->dispatch(kHyxEditorMouse, event.mouse.h, event.mouse.v);
            self->m_answered = true;
            return self->m_lastAnswer != 0 ? plat::kEventHandled : plat::kEventNotHandled;
        case plat::kMouseEventWheelMoved:
            self->m_lastAnswer =
                self->dispatch(kHyxVendorSpecific, kWheelVendor, kWheelCall, nullptr, event.wheelDelta);
            self->m_answered = true;
            return self->m_lastAnswer != 0 ? plat::kEventHandled : plat::kEventNotHandled;
        default: return plat::kEventNotHandled;
    }
}

void GuiHost::idle(int times) {
    for (int i = 0; i < times; ++i) dispatch(kHyxEditorIdle);
}

void GuiHost::draw() {
    if (!m_window) return;
    m_window->invalidate(m_window->portBounds());
    m_window->draw();
}

// With the window's bounds starting at (100, 80), the local point (40, 30) becomes (140, 110).
plat::Point GuiHost::toGlobal(plat::Point local) const {
    const plat::Rect b = m_window ? m_window->bounds() : plat::Rect{};
    return {b.left + local.h, b.top + local.v};
}

intptr_t GuiHost::click(plat::Point where, const std::vector<Step>& drag, int32_t button, uint32_t modifiers) {
    if (!m_window) return -1;
    std::vector<plat::MouseSample> samples;
    for (const Step& s : drag) samples.push_back({toGlobal(s.where), s.button, s.modifiers});
    // State and script must be in place before the click, since an editor may follow a whole drag
    // inside that one call. With the window at (100, 80), a click at (40, 30) and a drag to (40,
    // 10) starts at (140, 110) and ends released at (140, 90).
    plat::setMouseState({toGlobal(where), button, modifiers});
    plat::setMouseScript(samples);
    m_answered = false;
    m_window->click(where);
    const intptr_t answer = m_answered ? m_lastAnswer : -1;
    // The person lets go: whatever the editor did not poll is over.
    plat::setMouseState({toGlobal(drag.empty() ? where : drag.back().where), plat::kNoButton, 0});
    return answer;
}

intptr_t GuiHost::key(uint32_t kind, int32_t character, uint8_t virtualKey, uint8_t modifier) {
    if (!m_window) return -1;
    m_answered = false;
    const bool taken = m_window->key(kind, uint32_t(character), virtualKey, modifier);
    // The editor's own answer comes first, and it may itself be -1. Without one, 1 means a window
    // handler took the key and -1 that nobody did.
    if (m_answered) return m_lastAnswer;
    return taken ? 1 : -1;
}

intptr_t GuiHost::keyDown(int32_t character, uint8_t virtualKey, uint8_t modifier) {
    return key(plat::kKeyEventRawKeyDown, character, virtualKey, modifier);
}

intptr_t GuiHost::keyUp(int32_t character, uint8_t virtualKey, uint8_t modifier) {
    return key(plat::kKeyEventRawKeyUp, character, virtualKey, modifier);
}

intptr_t GuiHost::wheel(plat::Point where, float distance, uint32_t modifiers) {
    if (!m_window) return 0;
    plat::setMouseState({toGlobal(where), plat::kNoButton, modifiers});
    m_answered = false;
    m_window->wheel(where, distance);
    // A closed host, an event that never reached the editor and an editor that refused all give 0
    // here, whereas click answers -1 for the first two.
    return m_answered ? m_lastAnswer : 0;
}

int32_t GuiHost::drop(plat::Drag& drag) {
    if (!m_window) return plat::kDragNotAcceptedErr;
    // A drop does not pass through dispatch, so it sets up the port and the map itself.
    CallScope scope(m_window, m_options.resourceMap);
    return plat::dropOnWindow(m_window, drag);
}

int32_t GuiHost::dropFiles(const std::vector<std::string>& paths, plat::Point where) {
    plat::Drag drag = plat::Drag::files(paths, toGlobal(where));
    return drop(drag);
}

int32_t GuiHost::dropText(const std::string& text, plat::Point where) {
    plat::Drag drag = plat::Drag::text(text, toGlobal(where));
    return drop(drag);
}

// The mode goes in the value argument; the index stays 0.
intptr_t GuiHost::setKnobMode(int32_t mode) { return dispatch(kHyxEditorSetKnobMode, 0, mode); }

std::string GuiHost::snapshot(const std::string& name) { return m_window ? write_snapshot(port(), name) : ""; }

uint32_t GuiHost::pixel(plat::Point where) const { return m_window ? m_window->port().pixel(where.h, where.v) : 0; }

}  // namespace ossra::test

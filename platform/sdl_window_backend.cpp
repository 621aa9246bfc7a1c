/*
 * Shows the toolkit's windows as SDL windows and feeds SDL's input back to them. A Screen ties the
 * two together, found by the toolkit's window id for output and by SDL's window id for input.
 * Drawing goes from a window's port through copyPort to the SDL surface; input goes from runOnce
 * through handleEvent to the window. m_where and m_button hold the mouse as last seen, and both
 * handleEvent and pumpInput publish them through setMouseState. If the constructor leaves m_ok
 * false, showing a window does nothing and runOnce answers false.
 */
#include "platform/sdl_window_backend.h"

#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/drag.h"
#include "platform/input.h"
#include "platform/mac_roman.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "platform/window.h"
#include "platform/x11_errors.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace plat {

// Has no destructor of its own: whoever drops a Screen must destroy its SDL window first, as
// windowDestroyed and the backend's destructor do. The id is kept to match incoming events.
struct SdlWindowBackend::Screen {
    SDL_Window* window = nullptr;
    uint32_t id = 0;
};

namespace {

// Ctrl plays the command key and the GUI key plays control, so Ctrl+Shift gives kModifierCommand |
// kModifierShift.
uint32_t modifiersOf(uint16_t mod) {
    uint32_t m = 0;
    if (mod & KMOD_CTRL) m |= kModifierCommand;
    if (mod & KMOD_SHIFT) m |= kModifierShift;
    if (mod & KMOD_ALT) m |= kModifierOption;
    if (mod & KMOD_GUI) m |= kModifierControl;
    return m;
}

int32_t buttonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kLeftButton;
        case SDL_BUTTON_RIGHT: return kRightButton;
        case SDL_BUTTON_MIDDLE: return kMiddleButton;
        default: return kNoButton;
    }
}

// The character and virtual key of a key that has no text of its own (or is typed with a command key).
struct KeyMeaning {
    uint32_t character = 0;
    uint8_t virtualKey = 0;
    // False leaves a key press to the SDL_TEXTINPUT event that follows for printable keys.
    bool known = false;
};

KeyMeaning meaningOf(SDL_Keycode sym, uint32_t modifiers) {
    switch (sym) {
        case SDLK_LEFT: return {0x1C, kVirtualKeyLeft, true};
        case SDLK_RIGHT: return {0x1D, kVirtualKeyRight, true};
        case SDLK_UP: return {0x1E, kVirtualKeyUp, true};
        case SDLK_DOWN: return {0x1F, kVirtualKeyDown, true};
        case SDLK_RETURN: return {13, 0, true};
        case SDLK_KP_ENTER: return {3, 0, true};
        case SDLK_ESCAPE: return {27, 0, true};
        case SDLK_BACKSPACE: return {8, 0, true};
        case SDLK_TAB: return {9, 0, true};
        case SDLK_DELETE: return {127, 0, true};
        case SDLK_HOME: return {1, 0, true};
        case SDLK_END: return {4, 0, true};
        default: break;
    }
    // A printable key arrives as text, unless a command key turns it into a shortcut.
    const bool shortcut = (modifiers & (kModifierCommand | kModifierOption | kModifierControl)) != 0;
    // Ctrl+S answers 's' (0x73) here, while S alone or with Shift stays unknown and comes as text;
    // answering for both would type the character twice.
    if (sym >= 0x20 && sym < 0x7F && shortcut) return {uint32_t(sym), 0, true};
    return {};
}

// UTF-8 text in the toolkit's character set, one byte per character ('?' for those it lacks).
std::vector<uint8_t> toolkitCharacters(const char* utf8) {
    const std::string roman = utf8ToMacRoman(utf8);
    return std::vector<uint8_t>(roman.begin(), roman.end());
}

// Typed text in the toolkit's character set: a character the set lacks is not typed at all.
std::vector<uint8_t> typedCharacters(const char* utf8) {
    std::vector<uint8_t> out;
    const std::string_view text(utf8);
    size_t i = 0;
    char32_t c = 0;
    uint8_t byte = 0;
    while (i < text.size())
        if (nextUtf8(text, i, c) && unicodeToMacRoman(c, byte)) out.push_back(byte);
    return out;
}

}  // namespace

SdlWindowBackend::SdlWindowBackend() {
    // Hints go before the video starts. This one leaves SIGINT and SIGTERM to the program instead
    // of having SDL turn them into SDL_QUIT; the next lets the click that focuses a window also
    // count as a click in it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without a display SDL would fall back to drawing off the screen, which no person sees; and the probe of
    // a display server that is not there prints messages of its own.
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // A driver named in SDL_VIDEODRIVER skips this check and the one after SDL starts, so "dummy"
    // or "offscreen" can still be asked for on purpose.
    if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        m_error = "DISPLAY is not set";
        return;
    }
    if (std::getenv("DISPLAY")) tolerateVanishedXWindows();  // before the video, which keeps it as its fallback
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = SDL_GetError();
        return;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A display variable may be set and SDL still end up on a driver that shows nothing. SDL is
    // shut down right here because the destructor returns early while m_ok is false.
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        m_error = "no display to show windows on";
        return;
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
    SDL_Rect usable;
    // SDL gives a position and a size, the toolkit wants edges: x 0, y 25, w 1920, h 1055 becomes
    // {0, 25, 1920, 1080}. On failure the bounds stay as they were.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        setMainScreenBounds({usable.x, usable.y, usable.x + usable.w, usable.y + usable.h});
    m_ok = true;
}

// Windows and cursors go before SDL_Quit, as they belong to the running video system. The screen
// bounds return to the headless ones, since the display's no longer apply.
SdlWindowBackend::~SdlWindowBackend() {
    if (!m_ok) return;
    for (auto& [id, screen] : m_screens) SDL_DestroyWindow(screen->window);
    m_screens.clear();
    for (void* cursor : m_cursors)
        if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    setMainScreenBounds(kHeadlessScreen);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

SdlWindowBackend::Screen* SdlWindowBackend::screenOf(int32_t windowId) const {
    auto it = m_screens.find(windowId);
    return it == m_screens.end() ? nullptr : it->second.get();
}

// Null for an SDL window without a Screen, such as a pop-up menu's; callers then ignore the event
// or keep the last mouse position.
Window* SdlWindowBackend::windowOfScreen(uint32_t screenId) const {
    for (const auto& [id, screen] : m_screens)
        if (screen->id == screenId) return Window::withId(id);
    return nullptr;
}

void SdlWindowBackend::windowDestroyed(Window& window) {
    auto it = m_screens.find(window.id());
    if (it == m_screens.end()) return;
    SDL_DestroyWindow(it->second->window);
    m_screens.erase(it);
}

// The SDL window is made on the first show and reused after a hide. If making it fails nothing is
// stored, so the next show tries again. The port is copied after showing, because drawing done
// before the window existed had no Screen to go to.
void SdlWindowBackend::windowShown(Window& window) {
    if (!m_ok) return;
    Screen* screen = screenOf(window.id());
    const Rect b = window.bounds();
    if (!screen) {
        uint32_t flags = SDL_WINDOW_HIDDEN;
        if (window.windowClass() == Window::kOverlayWindowClass) flags |= SDL_WINDOW_BORDERLESS;
        SDL_Window* w = SDL_CreateWindow("", b.left, b.top, b.width(), b.height(), flags);
        if (!w) return;
        auto made = std::make_unique<Screen>();
        made->window = w;
        made->id = SDL_GetWindowID(w);
        screen = made.get();
        m_screens[window.id()] = std::move(made);
    }
    SDL_ShowWindow(screen->window);
    copyToScreen(window, window.portBounds());
}

void SdlWindowBackend::windowHidden(Window& window) {
    if (Screen* screen = screenOf(window.id())) SDL_HideWindow(screen->window);
}

void SdlWindowBackend::windowMoved(Window& window) {
    Screen* screen = screenOf(window.id());
    // A window not yet shown needs nothing here: windowShown creates it at the bounds it has by
    // then.
    if (!screen) return;
    const Rect b = window.bounds();
    SDL_SetWindowPosition(screen->window, b.left, b.top);
    SDL_SetWindowSize(screen->window, b.width(), b.height());
}

void SdlWindowBackend::windowDrawn(Window& window, const Rect& area) { copyToScreen(window, area); }

void SdlWindowBackend::copyToScreen(Window& window, const Rect& area) {
    Screen* screen = screenOf(window.id());
    if (!screen) return;
    copyPort(window.port(), area, screen->window);
}

// `area` is in port pixels, and the same coordinates are used in the SDL window. It is cut to the
// port first, so the blit never reads outside the pixels.
void SdlWindowBackend::copyPort(Port& port, const Rect& area, void* sdlWindow) {
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    const Rect r = area.intersected(port.bounds());
    if (r.isEmpty()) return;
    // Fetched anew for each copy, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    // Wraps the port's pixels without copying them, with rows packed at width * kBytesPerPixel
    // bytes. SDL_FreeSurface releases only the wrapper; the pixels stay the port's.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        port.pixels(), port.width(), port.height(), 32, port.width() * Port::kBytesPerPixel, SDL_PIXELFORMAT_RGBA32);
    if (!source) return;
    // A surface with an alpha channel blends by default; with blending off the port's colours
    // arrive unchanged whatever their alpha.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect from{r.left, r.top, r.width(), r.height()};
    SDL_Rect to = from;
    SDL_BlitSurface(source, &from, target, &to);
    SDL_FreeSurface(source);
    // Built from `r` again because SDL_BlitSurface writes the clipped result back into `to`.
    SDL_Rect changed{r.left, r.top, r.width(), r.height()};
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
}

void SdlWindowBackend::cursorChanged(int32_t cursor) {
    // The range check also protects the index into m_cursors below.
    if (!m_ok || cursor < 0 || cursor > kWatchCursor) return;
    SDL_SystemCursor kind = SDL_SYSTEM_CURSOR_ARROW;
    switch (cursor) {
        case kIBeamCursor: kind = SDL_SYSTEM_CURSOR_IBEAM; break;
        case kCrossCursor: kind = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
        case kPlusCursor: kind = SDL_SYSTEM_CURSOR_SIZEALL; break;
        case kWatchCursor: kind = SDL_SYSTEM_CURSOR_WAIT; break;
        default: break;
    }
    // Each system cursor is made on first use and kept until the destructor frees it; a failed
    // creation is tried again next time.
    if (!m_cursors[cursor]) m_cursors[cursor] = SDL_CreateSystemCursor(kind);
    if (m_cursors[cursor]) SDL_SetCursor(static_cast<SDL_Cursor*>(m_cursors[cursor]));
}

// Uses the toolkit's bounds, not SDL's window position: with bounds at left 100, top 50, the point
// (20, 30) becomes (120, 80).
Point SdlWindowBackend::globalPoint(Window& window, int32_t x, int32_t y) const {
    const Rect b = window.bounds();
    return {b.left + x, b.top + y};
}

void SdlWindowBackend::takeMouseEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (Window* w = windowOfScreen(e.motion.windowID)) m_where = globalPoint(*w, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (Window* w = windowOfScreen(e.button.windowID)) m_where = globalPoint(*w, e.button.x, e.button.y);
            const int32_t button = buttonOf(e.button.button);
            // One button is remembered, the last pressed, and only its own release clears it.
            // After left down, right down, left up, m_button is still the right button until that
            // one goes up.
            if (e.type == SDL_MOUSEBUTTONDOWN && button != kNoButton)
                m_button = button;
            else if (e.type == SDL_MOUSEBUTTONUP && button == m_button)
                m_button = kNoButton;
            break;
        }
        default: break;
    }
    setMouseState({m_where, m_button, modifiersOf(SDL_GetModState())});
}

void SdlWindowBackend::pumpInput() {
    if (!m_ok) return;
    SDL_PumpEvents();
    SDL_Event e;
    // Only the mouse's motion and buttons: taken here, they are gone from the queue.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) > 0) takeMouseEvent(&e);
    // Published even when no mouse event was waiting, since modifiers may have changed and
    // popUpMenu sets m_where and m_button itself before calling this.
    setMouseState({m_where, m_button, modifiersOf(SDL_GetModState())});
}

void SdlWindowBackend::runSlice(uint32_t milliseconds) {
    pumpInput();
    // With a fake clock installed, time is moved forward without sleeping. Input is pumped on both
    // sides of the wait, so the mouse state is fresh when this returns.
    if (FakeClock* clock = FakeClock::installed())
        clock->advance(milliseconds);
    else
        SDL_Delay(milliseconds);
    pumpInput();
}

void SdlWindowBackend::deliverDrop() {
    // Moved out first, so m_drop is empty again even when the drop is given up below.
    std::unique_ptr<Drag> drag = std::move(m_drop);
    Window* window = windowOfScreen(m_dropScreen);
    Screen* screen = window ? screenOf(window->id()) : nullptr;
    if (!drag || !window || !screen) return;
    // The drop point: where the mouse is now, relative to the screen window.
    int sx = 0, sy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&sx, &sy);
    SDL_GetWindowPosition(screen->window, &wx, &wy);
    // SDL's position is taken off and the toolkit's put on, as the two may differ: mouse (500,
    // 400), SDL window at (100, 100) and bounds at (90, 80) give (490, 380). The collected items
    // are then copied into this new drag, which carries the point.
    Drag placed(globalPoint(*window, sx - wx, sy - wy));
    for (size_t i = 0; i < drag->itemCount(); ++i) {
        const size_t item = placed.addItem();
        // The two flavours that handleEvent puts into a drop.
        for (uint32_t type : {kFlavorFilePath, kFlavorText}) {
            const size_t bytes = drag->flavorSize(i, type);
            if (!drag->hasFlavor(i, type)) continue;
            std::vector<uint8_t> data(bytes);
            drag->flavorData(i, type, data.data(), bytes);
            placed.addFlavor(item, type, data.data(), bytes);
        }
    }
    dropOnWindow(window, placed);
}

void SdlWindowBackend::handleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_WINDOWEVENT: {
            Window* w = windowOfScreen(e.window.windowID);
            if (!w) break;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) copyToScreen(*w, w->portBounds());
            // A close request that the window answers with false ends the loop in runOnce.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && !w->requestClose()) m_quit = true;
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Runs before the window is told, so its handler sees the new mouse state, and m_where
            // is current for the local point below.
            takeMouseEvent(&e);
            const uint32_t screenId = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
            Window* w = windowOfScreen(screenId);
            if (!w) break;
            const Rect b = w->bounds();
            const Point local{m_where.h - b.left, m_where.v - b.top};
            // The handler may close the window; the extra reference keeps the object alive until
            // release.
            w->retain();
            if (e.type == SDL_MOUSEBUTTONDOWN)
                w->click(local);
            else if (e.type == SDL_MOUSEBUTTONUP)
                w->mouseUp(local);
            else
                w->mouseMoved(local);
            w->release();
            break;
        }
        case SDL_MOUSEWHEEL:
            if (Window* w = windowOfScreen(e.wheel.windowID)) {
                const Rect b = w->bounds();
                // The position is the last known mouse position, made local to the window; only
                // the vertical wheel movement is passed on.
                w->wheel({m_where.h - b.left, m_where.v - b.top}, float(e.wheel.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Window* w = windowOfScreen(e.key.windowID);
            const uint32_t modifiers = modifiersOf(e.key.keysym.mod);
            // Comes before the window check, so modifiers stay current even when the key belongs
            // to no toolkit window.
            setMouseState({m_where, m_button, modifiers});
            if (!w) break;
            KeyMeaning meaning = meaningOf(e.key.keysym.sym, modifiers);
            // A printable key's release: the key itself.
            if (!meaning.known && e.type == SDL_KEYUP && e.key.keysym.sym >= 0x20 && e.key.keysym.sym < 0x7F)
                meaning = {uint32_t(e.key.keysym.sym), 0, true};
            if (!meaning.known) break;
            const uint32_t kind = e.type == SDL_KEYUP ? kKeyEventRawKeyUp
                                  : e.key.repeat      ? kKeyEventRawKeyRepeat
                                                      : kKeyEventRawKeyDown;
            w->key(kind, meaning.character, meaning.virtualKey, modifiers);
            break;
        }
        case SDL_TEXTINPUT:
            if (Window* w = windowOfScreen(e.text.windowID)) {
                const uint32_t modifiers = modifiersOf(SDL_GetModState());
                // One key-down per character, with virtual key 0; a text event may carry several
                // characters.
                for (uint8_t c : typedCharacters(e.text.text)) w->key(kKeyEventRawKeyDown, c, 0, modifiers);
            }
            break;
        case SDL_DROPBEGIN:
            m_drop = std::make_unique<Drag>();
            m_dropScreen = e.drop.windowID;
            break;
        case SDL_DROPFILE:
        case SDL_DROPTEXT: {
            // Covers a file or text that arrives without a SDL_DROPBEGIN; otherwise items gather
            // in the drag already begun until SDL_DROPCOMPLETE.
            if (!m_drop) {
                m_drop = std::make_unique<Drag>();
                m_dropScreen = e.drop.windowID;
            }
            const std::string data = e.drop.file ? e.drop.file : "";
            // SDL leaves freeing this string to the receiver, so it is copied first.
            SDL_free(e.drop.file);
            if (e.type == SDL_DROPFILE) {
                // The path goes with its closing zero byte, so "/a/b" is 5 bytes; dropped text
                // below goes without one.
                m_drop->addFlavor(m_drop->addItem(), kFlavorFilePath, data.c_str(), data.size() + 1);
            } else {
                const std::vector<uint8_t> text = toolkitCharacters(data.c_str());
                m_drop->addFlavor(m_drop->addItem(), kFlavorText, text.data(), text.size());
            }
            break;
        }
        case SDL_DROPCOMPLETE: deliverDrop(); break;
        default: break;
    }
}

bool SdlWindowBackend::runOnce(uint32_t milliseconds) {
    if (!m_ok) return false;
    // With a null event SDL only waits and leaves what arrives in the queue, so the loop below
    // handles the first event too. The wait ends early once something arrives.
    SDL_WaitEventTimeout(nullptr, int(milliseconds));
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
    return !m_quit;
}

}  // namespace plat

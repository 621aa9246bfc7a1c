// The screen backend's pop-up menus: a modal loop over borderless screen windows, one per open menu level.
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/menu_drawing.h"
#include "platform/port.h"
#include "platform/screen.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace plat {
namespace {

// The release of the opening click chooses only after the mouse has moved this far.
constexpr int32_t kMoveToChoose = 4;
constexpr uint32_t kWaitMs = 50;

// One open menu level: the menu, its place on the screen and its own screen window.
struct Level {
    const Menu* menu = nullptr;
    MenuLayout layout;
    Rect bounds;
    SDL_Window* window = nullptr;
    std::unique_ptr<Port> port;
    int32_t highlighted = 0;

    ~Level() {
        if (window) SDL_DestroyWindow(window);
    }
    bool contains(Point p) const {
        return p.h >= bounds.left && p.h < bounds.right && p.v >= bounds.top && p.v < bounds.bottom;
    }
    int32_t itemAt(Point p) const {
        return contains(p) ? menuItemAt(layout, {p.h - bounds.left, p.v - bounds.top}) : 0;
    }
    const MenuItem* item(int32_t number) const { return menu->item(number); }
};

bool highlightable(const MenuItem* item) { return item && item->enabled && !item->isSeparator(); }

// A mouse event's position on the screen, from the screen window it was reported in.
Point globalPoint(uint32_t screenId, int32_t x, int32_t y, Point otherwise) {
    SDL_Window* window = SDL_GetWindowFromID(screenId);
    if (!window) return otherwise;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    return {wx + x, wy + y};
}

class Overlay {
public:
    Overlay(Menu& menu, Point where, int16_t popUpItem) {
        const MenuLayout layout = layoutMenu(menu);
        open(menu, popUpBounds(layout, where, popUpItem, mainScreenBounds()));
    }

    bool ok() const { return !m_levels.empty() && m_levels.front()->window; }

    // Runs until a choice or a dismissal; answers (menu id << 16) | item, or 0.
    int32_t run(SdlWindowBackend& backend, Point start, void (*redrawWindows)(SdlWindowBackend&, uint32_t)) {
        Point p = start;
        bool pressed = false;  // a press since the menu opened
        bool moved = false;
        while (!m_done) {
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, int(kWaitMs))) continue;
            switch (e.type) {
                case SDL_QUIT:
                    SDL_PushEvent(&e);  // the host's loop sees it after the menu
                    m_done = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        repaintLevel(e.window.windowID);
                        redrawWindows(backend, e.window.windowID);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    p = globalPoint(e.motion.windowID, e.motion.x, e.motion.y, p);
                    if (std::abs(p.h - start.h) + std::abs(p.v - start.v) >= kMoveToChoose) moved = true;
                    track(p);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN: {
                    p = globalPoint(e.button.windowID, e.button.x, e.button.y, p);
                    pressed = true;
                    if (levelAt(p) < 0)
                        m_done = true;  // elsewhere: dismissed
                    else
                        track(p);
                    break;
                }
                case SDL_MOUSEBUTTONUP: {
                    p = globalPoint(e.button.windowID, e.button.x, e.button.y, p);
                    if (!pressed && !moved) break;  // the opening click's own release
                    const int level = levelAt(p);
                    if (level < 0) {
                        m_done = true;
                        break;
                    }
                    choose(size_t(level), m_levels[size_t(level)]->itemAt(p));
                    break;
                }
                case SDL_KEYDOWN: key(e.key.keysym.sym); break;
                default: break;  // everything else is dropped while the menu is up
            }
        }
        m_mouse = p;
        return m_answer;
    }
    Point mouse() const { return m_mouse; }

private:
    void open(const Menu& menu, const Rect& bounds) {
        auto level = std::make_unique<Level>();
        level->menu = &menu;
        level->layout = layoutMenu(menu);
        level->bounds = bounds;
        level->port = std::make_unique<Port>(bounds.width(), bounds.height());
        level->window = SDL_CreateWindow("", bounds.left, bounds.top, bounds.width(), bounds.height(),
                                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_POPUP_MENU |
                                             SDL_WINDOW_HIDDEN);
        Level* made = level.get();
        m_levels.push_back(std::move(level));
        if (!made->window) return;
        SDL_ShowWindow(made->window);
        paint(*made);
    }

    void closeAbove(size_t level) {
        while (m_levels.size() > level + 1) m_levels.pop_back();
    }

    void paint(Level& level) {
        drawMenu(*level.port, *level.menu, level.layout, {0, 0}, level.highlighted);
        SdlWindowBackend::copyPort(*level.port, level.port->bounds(), level.window);
    }

    void repaintLevel(uint32_t screenId) {
        for (auto& level : m_levels)
            if (level->window && SDL_GetWindowID(level->window) == screenId) paint(*level);
    }

    int levelAt(Point p) const {
        for (size_t i = m_levels.size(); i-- > 0;)
            if (m_levels[i]->contains(p)) return int(i);
        return -1;
    }

    void highlight(size_t level, int32_t item) {
        Level& l = *m_levels[level];
        if (!highlightable(l.item(item))) item = 0;
        if (l.highlighted != item) {
            l.highlighted = item;
            paint(l);
        }
    }

    // Opens the sub-menu of the highlighted item of `level`, to its right (to its left at the screen's edge).
    bool openSubMenu(size_t level) {
        const Level& l = *m_levels[level];
        const MenuItem* item = l.item(l.highlighted);
        const Menu* sub = item && item->subMenuId ? menuInList(item->subMenuId) : nullptr;
        if (sub == nullptr) return false;
        for (const auto& open : m_levels)
            if (open->menu == sub) return false;  // a loop of menus
        const MenuLayout layout = layoutMenu(*sub);
        const Rect screen = mainScreenBounds();
        Point at{l.bounds.right - 2, l.bounds.top + l.layout.items[size_t(l.highlighted - 1)].top};
        if (at.h + layout.width > screen.right) at.h = l.bounds.left - layout.width + 2;
        closeAbove(level);
        open(*sub, popUpBounds(layout, at, 1, screen));
        return true;
    }

    void track(Point p) {
        const int level = levelAt(p);
        if (level < 0) {
            // Off every menu: the deepest one loses its highlight, unless it leads to an open sub-menu.
            Level& last = *m_levels.back();
            if (last.highlighted) highlight(m_levels.size() - 1, 0);
            return;
        }
        const size_t at = size_t(level);
        const int32_t item = m_levels[at]->itemAt(p);
        const bool sameAsOpen = at + 1 < m_levels.size() && m_levels[at]->highlighted == item;
        if (sameAsOpen) return;
        closeAbove(at);
        highlight(at, item);
        openSubMenu(at);
    }

    void choose(size_t level, int32_t item) {
        const MenuItem* chosen = m_levels[level]->item(item);
        if (!chosen || !chosen->choosable()) return;  // a separator, a disabled item or a sub-menu: stay open
        m_answer = (int32_t(m_levels[level]->menu->id()) << 16) | item;
        m_done = true;
    }

    // The next highlightable item from the highlighted one in direction `step`, around the menu.
    void move(int32_t step) {
        Level& l = *m_levels.back();
        const int32_t n = l.menu->itemCount();
        int32_t item = l.highlighted;
        for (int32_t tries = 0; tries < n; ++tries) {
            item = item + step;
            if (item < 1) item = n;
            if (item > n) item = 1;
            if (highlightable(l.item(item))) {
                highlight(m_levels.size() - 1, item);
                return;
            }
        }
    }

    void key(SDL_Keycode sym) {
        const size_t deepest = m_levels.size() - 1;
        Level& l = *m_levels.back();
        switch (sym) {
            case SDLK_ESCAPE: m_done = true; break;
            case SDLK_DOWN: move(1); break;
            case SDLK_UP: move(-1); break;
            case SDLK_RIGHT:
                if (openSubMenu(deepest)) move(1);
                break;
            case SDLK_LEFT:
                if (deepest > 0) closeAbove(deepest - 1);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
                if (openSubMenu(deepest))
                    move(1);
                else
                    choose(deepest, l.highlighted);
                break;
            default: break;
        }
    }

    std::vector<std::unique_ptr<Level>> m_levels;
    bool m_done = false;
    int32_t m_answer = 0;
    Point m_mouse;
};

}  // namespace

int32_t SdlWindowBackend::popUpMenu(Menu& menu, Point where, int16_t popUpItem) {
    if (!m_ok) return WindowBackend::popUpMenu(menu, where, popUpItem);
    int32_t answer = 0;
    Point mouse = m_where;
    {
        Overlay overlay(menu, where, popUpItem);
        if (overlay.ok()) {
            answer = overlay.run(*this, m_where, [](SdlWindowBackend& self, uint32_t screenId) {
                if (Window* w = self.windowOfScreen(screenId)) self.copyToScreen(*w, w->portBounds());
            });
            mouse = overlay.mouse();
        }
    }
    // The mouse as the menu left it: the release that chose was the menu's.
    m_where = mouse;
    m_button = kNoButton;
    pumpInput();
    return answer;
}

}  // namespace plat

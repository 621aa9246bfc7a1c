// How a pop-up menu (menu.h) looks: its layout (one row per item, a narrow one per separator), where it lies
// when it pops up, and its picture: a light panel with a thin border, a check-mark column, the item texts in
// the system font (disabled ones greyed), the shortcuts at the right in key signs (control, option, shift,
// command, then the key or its glyph) and an arrow for each sub-menu; the highlighted item inverted.
// Main thread only.
#pragma once

#include "platform/geometry.h"
#include "platform/menu.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Port;

// Each item's rectangle from the menu's top-left, and the whole size.
struct MenuLayout {
    std::vector<Rect> items;
    int32_t width = 0;
    int32_t height = 0;
};
MenuLayout layoutMenu(const Menu& menu);

// Where a menu of that layout pops up for popUpMenuSelect on the screen area `screen`: item `popUpItem`
// (none when out of range: the top) at `where`, moved as little as needed to lie inside the screen.
Rect popUpBounds(const MenuLayout& layout, Point where, int16_t popUpItem, const Rect& screen);

// The item under `local` (from the menu's top-left), 0 when none.
int32_t menuItemAt(const MenuLayout& layout, Point local);

// The shortcut as shown, in Unicode key signs; empty when the item has no key.
std::u32string shortcutText(const MenuItem& item);

// Draws the menu into `port` with its top-left at `origin`; item `highlighted` (0: none) inverted.
void drawMenu(Port& port, const Menu& menu, const MenuLayout& layout, Point origin, int32_t highlighted);

}  // namespace plat

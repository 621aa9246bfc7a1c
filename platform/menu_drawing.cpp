/*
 * Measures a menu into rows, places it on the screen, finds the row under a point and paints it.
 * layoutMenu comes first: its rows and size feed the placing, the hit test and the drawing, and
 * drawMenu needs the layout of the same menu with its items unchanged since. Rows are kept
 * relative to the menu's top-left, so drawMenu shifts them by its origin. The column widths are
 * shared by measuring and drawing, and the two must agree or texts, shortcuts and arrows overlap.
 */
#include "platform/menu_drawing.h"

#include "platform/mac_roman.h"
#include "platform/port.h"
#include "platform/raster.h"
#include "platform/text.h"

#include <algorithm>

namespace plat {
namespace {

// The system font at its standard size, as menus are drawn.
constexpr int16_t kMenuFontFamily = 0;
constexpr int16_t kMenuFontSize = 12;
constexpr int32_t kPadding = 4;          // above the first item and below the last
constexpr int32_t kItemPadding = 2;      // above and below an item's text
constexpr int32_t kSeparatorHeight = 8;  // a separator's row
constexpr int32_t kMarkColumn = 20;      // the check mark, at the left
constexpr int32_t kShortcutGap = 24;     // between the widest text and the shortcuts
constexpr int32_t kArrowColumn = 16;     // a sub-menu's arrow, at the right
constexpr int32_t kRightPadding = 8;
constexpr int32_t kMinimumWidth = 64;

constexpr RGBColor kPanel{0xF4F4, 0xF4F4, 0xF4F4};
constexpr RGBColor kBorder{0x8C8C, 0x8C8C, 0x8C8C};
constexpr RGBColor kSeparatorLine{0xCFCF, 0xCFCF, 0xCFCF};
constexpr RGBColor kText{0x1A1A, 0x1A1A, 0x1A1A};
constexpr RGBColor kDisabledText{0x9898, 0x9898, 0x9898};
constexpr RGBColor kHighlight{0x2D2D, 0x6A6A, 0xCECE};
constexpr RGBColor kHighlightText{0xFFFF, 0xFFFF, 0xFFFF};

// Every bit is set, so a fill paints the foreground colour alone and the background colour does
// not show.
constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

constexpr char32_t kCheckMark = 0x2713;
constexpr char32_t kSubMenuArrow = 0x25B8;

DrawingState menuFont() {
    DrawingState s;
    s.textFont = kMenuFontFamily;
    s.textSize = kMenuFontSize;
    return s;
}

void fill(Port& port, const Rect& area, RGBColor color) {
    port.state().foreColor = color;
    fillRect(port, area, kSolid);
}

void drawAt(Port& port, Point at, RGBColor color, std::string_view text) {
    port.state().foreColor = color;
    port.state().pen.location = at;
    drawText(port, text);
}

void drawAt(Port& port, Point at, RGBColor color, std::u32string_view text) {
    port.state().foreColor = color;
    port.state().pen.location = at;
    drawText(port, text);
}

}  // namespace

// The key 's' with kMenuShiftModifier gives U+21E7, U+2318 and 'S'. A glyph listed in the switch
// wins over the key's character.
std::u32string shortcutText(const MenuItem& item) {
    if (item.commandKey == 0 && item.keyGlyph == kMenuNoGlyph) return {};
    std::u32string s;
    if (item.modifiers & kMenuControlModifier) s += char32_t(0x2303);
    if (item.modifiers & kMenuOptionModifier) s += char32_t(0x2325);
    if (item.modifiers & kMenuShiftModifier) s += char32_t(0x21E7);
    // This bit works the other way round from the rest: clear means held, so modifiers of 0 still
    // show the command sign.
    if (!(item.modifiers & kMenuNoCommandModifier)) s += char32_t(0x2318);
    switch (item.keyGlyph) {
        case kMenuLeftArrowGlyph: s += char32_t(0x2190); break;
        case kMenuRightArrowGlyph: s += char32_t(0x2192); break;
        case kMenuUpArrowGlyph: s += char32_t(0x2191); break;
        case kMenuDownArrowGlyph: s += char32_t(0x2193); break;
        case kMenuDeleteLeftGlyph: s += char32_t(0x232B); break;
        default:
            if (item.commandKey == kMenuDeleteLeftGlyph)
                s += char32_t(0x232B);
            else {
                const char32_t c = macRomanToUnicode(item.commandKey);
                // Only a to z are raised to capitals, so an accented letter keeps its case.
                s += c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
            }
            break;
    }
    return s;
}

MenuLayout layoutMenu(const Menu& menu) {
    const DrawingState font = menuFont();
    const FontMetrics m = fontMetrics(font);
    const int32_t itemHeight = m.ascent + m.descent + 2 * kItemPadding;
    int32_t textWidth = 0;
    int32_t keysWidth = 0;
    bool subMenus = false;
    MenuLayout layout;
    int32_t top = kPadding;
    for (const MenuItem& item : menu.items()) {
        const int32_t height = item.isSeparator() ? kSeparatorHeight : itemHeight;
        // The right edge stays 0 until the loop has measured every item, as the widest one decides
        // it.
        layout.items.push_back({0, top, 0, top + height});
        top += height;
        if (item.isSeparator()) continue;
        textWidth = std::max(textWidth, plat::textWidth(font, item.text));
        keysWidth = std::max(keysWidth, plat::textWidth(font, shortcutText(item)));
        subMenus = subMenus || item.subMenuId != 0;
    }
    // A text 50 wide and a shortcut 20 wide give 20 + 50 + 8 + 24 + 20 = 122; a sub-menu on any
    // item adds 16, for 138. A text 10 wide with neither gives 38, which is raised to the minimum
    // of 64.
    int32_t width = kMarkColumn + textWidth + kRightPadding;
    if (keysWidth > 0) width += kShortcutGap + keysWidth;
    if (subMenus) width += kArrowColumn;
    layout.width = std::max(width, kMinimumWidth);
    layout.height = top + kPadding;
    for (Rect& r : layout.items) r.right = layout.width;
    return layout;
}

Rect popUpBounds(const MenuLayout& layout, Point where, int16_t popUpItem, const Rect& screen) {
    int32_t top = where.v;
    // Raises the menu by the row's own offset. With rows 20 high, item 2 starts at 4 + 20 = 24, so
    // a `where.v` of 100 puts the top at 76.
    if (popUpItem >= 1 && size_t(popUpItem) <= layout.items.size()) top -= layout.items[size_t(popUpItem - 1)].top;
    Rect r{where.h, top, where.h + layout.width, top + layout.height};
    auto shift = [&r](int32_t dh, int32_t dv) { r = r.offset(dh, dv); };
    // The left and top edges are corrected after the right and bottom, so a menu larger than the
    // screen keeps its start visible and runs over at the far side.
    if (r.right > screen.right) shift(screen.right - r.right, 0);
    if (r.left < screen.left) shift(screen.left - r.left, 0);
    if (r.bottom > screen.bottom) shift(0, screen.bottom - r.bottom);
    if (r.top < screen.top) shift(0, screen.top - r.top);
    return r;
}

// Rows are half-open, so a point on a shared edge belongs to the lower row, and the padding at top
// and bottom gives 0. Separators and disabled items are answered too: being found here does not
// mean that an item can be chosen.
int32_t menuItemAt(const MenuLayout& layout, Point local) {
    if (local.h < 0 || local.h >= layout.width) return 0;
    for (size_t i = 0; i < layout.items.size(); ++i)
        if (local.v >= layout.items[i].top && local.v < layout.items[i].bottom) return int32_t(i + 1);
    return 0;
}

void drawMenu(Port& port, const Menu& menu, const MenuLayout& layout, Point origin, int32_t highlighted) {
    // The caller's settings, its clip included, are replaced while drawing and put back at the
    // end; an early return in between would leave them changed.
    const DrawingState saved = port.state();
    DrawingState& s = port.state();
    s = menuFont();
    s.textMode = kModeSourceOr;
    const Rect whole{origin.h, origin.v, origin.h + layout.width, origin.v + layout.height};
    s.clip = whole;
    fill(port, whole, kPanel);
    // The border, one pixel inside the panel's edges.
    fill(port, {whole.left, whole.top, whole.right, whole.top + 1}, kBorder);
    fill(port, {whole.left, whole.bottom - 1, whole.right, whole.bottom}, kBorder);
    fill(port, {whole.left, whole.top, whole.left + 1, whole.bottom}, kBorder);
    fill(port, {whole.right - 1, whole.top, whole.right, whole.bottom}, kBorder);

    const FontMetrics m = fontMetrics(s);
    // Shortcuts line up left of the arrows' column when any item has a sub-menu.
    const bool arrows =
        std::any_of(menu.items().begin(), menu.items().end(), [](const MenuItem& item) { return item.subMenuId != 0; });
    for (size_t i = 0; i < layout.items.size() && i < menu.items().size(); ++i) {
        const MenuItem& item = menu.items()[i];
        const Rect r = layout.items[i].offset(origin.h, origin.v);
        if (item.isSeparator()) {
            const int32_t v = (r.top + r.bottom) / 2;
            // The line, like the highlight below, stops one pixel short of each side to leave the
            // border whole.
            fill(port, {r.left + 1, v, r.right - 1, v + 1}, kSeparatorLine);
            continue;
        }
        // A disabled item under the highlight keeps its grey look, while an enabled one with a
        // sub-menu lights up.
        const bool lit = int32_t(i + 1) == highlighted && item.enabled;
        if (lit) fill(port, {r.left + 1, r.top, r.right - 1, r.bottom}, kHighlight);
        const RGBColor ink = lit ? kHighlightText : item.enabled ? kText : kDisabledText;
        const int32_t baseline = r.top + kItemPadding + m.ascent;
        if (item.checked) {
            const int32_t w = textWidth(s, std::u32string_view(&kCheckMark, 1));
            drawAt(port, {r.left + (kMarkColumn - w) / 2, baseline}, ink, std::u32string_view(&kCheckMark, 1));
        }
        drawAt(port, {r.left + kMarkColumn, baseline}, ink, item.text);
        const int32_t right = r.right - kRightPadding;
        if (item.subMenuId != 0) {
            const int32_t w = textWidth(s, std::u32string_view(&kSubMenuArrow, 1));
            drawAt(port, {right - w, baseline}, ink, std::u32string_view(&kSubMenuArrow, 1));
        }
        const std::u32string keys = shortcutText(item);
        // One item with a sub-menu moves the shortcuts of the whole menu: at a width of 138 they
        // end at 138 - 8 - 16 = 114, and the arrows at 130.
        const int32_t keysRight = arrows ? right - kArrowColumn : right;
        if (!keys.empty()) drawAt(port, {keysRight - textWidth(s, keys), baseline}, ink, keys);
    }
    port.state() = saved;
}

}  // namespace plat

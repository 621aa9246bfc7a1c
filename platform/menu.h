// Pop-up menus: a menu of items (text, enabled, check mark, keyboard shortcut, a hierarchical sub-menu), the
// process-wide menu list that hierarchical menus must be in to be shown, unique menu ids, and the pop-up that
// lets the person choose an item.
//
// Who chooses is the window backend's business (window_backend.h): headless (tests), a script of choices set
// here answers each pop-up in turn and every pop-up is recorded; the screen backend draws the menu as a modal
// overlay and the person chooses with the mouse or the keys.
//
// Sequence: uniqueMenuId -> new Menu(id, title) -> appendItem, setItem... (sub-menus likewise, hung with
// setItemHierarchicalMenu) -> insertMenu(menu, kInsertHierarchicalMenu) for each -> popUpMenuSelect ->
// deleteMenu(id) for each -> delete. Main thread only.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Item modifiers: the keys held with an item's key. Without kMenuNoCommandModifier the command key is held.
enum : uint8_t {
    kMenuShiftModifier = 1,
    kMenuOptionModifier = 2,
    kMenuControlModifier = 4,
    kMenuNoCommandModifier = 8,
};

// Key glyphs an item can show instead of its key's character.
enum : int16_t {
    kMenuNoGlyph = 0,
    kMenuDeleteLeftGlyph = 0x17,
    kMenuLeftArrowGlyph = 0x64,
    kMenuRightArrowGlyph = 0x65,
    kMenuUpArrowGlyph = 0x68,
    kMenuDownArrowGlyph = 0x6A,
};

// insertMenu's place for a menu that only hangs from items of other menus.
constexpr int16_t kInsertHierarchicalMenu = -1;

struct MenuItem {
    std::string text;  // Mac OS Roman; exactly "-" is a separator line
    bool enabled = true;
    bool checked = false;
    uint8_t commandKey = 0;  // the key's character; 0: no shortcut
    int16_t keyGlyph = kMenuNoGlyph;
    uint8_t modifiers = 0;  // kMenu...Modifier bits
    int16_t subMenuId = 0;  // the hierarchical menu (found in the menu list when shown); 0: none
    bool isSeparator() const { return text == "-"; }
    bool choosable() const { return enabled && !isSeparator() && subMenuId == 0; }

    bool operator==(const MenuItem&) const = default;
};

class Menu {
public:
    Menu(int16_t id, std::string_view title);
    ~Menu();  // leaves the menu list
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    int16_t id() const { return m_id; }
    const std::string& title() const { return m_title; }

    // Items are numbered from 1. appendItem answers the new item's number; the setters ignore a number
    // outside 1..itemCount().
    int32_t itemCount() const { return int32_t(m_items.size()); }
    int32_t appendItem(std::string_view text);
    const MenuItem* item(int32_t number) const;
    const std::vector<MenuItem>& items() const { return m_items; }
    void setItemText(int32_t number, std::string_view text);
    void enableItem(int32_t number, bool enabled);
    void checkItem(int32_t number, bool checked);
    void setItemCommandKey(int32_t number, uint8_t key);
    void setItemKeyGlyph(int32_t number, int16_t glyph);
    void setItemModifiers(int32_t number, uint8_t modifiers);
    void setItemHierarchicalMenu(int32_t number, int16_t subMenuId);

private:
    MenuItem* at(int32_t number);

    int16_t m_id;
    std::string m_title;
    std::vector<MenuItem> m_items;
};

// An id (1..32767) that no menu alive has, a different one on each call while menus stay alive.
int16_t uniqueMenuId();
// Menus alive (constructed and not yet deleted).
size_t liveMenuCount();

// The menu list. Inserting a menu whose id is in the list already replaces nothing and is ignored.
void insertMenu(Menu* menu, int16_t beforeId);
void deleteMenu(int16_t id);
Menu* menuInList(int16_t id);
size_t menuListSize();

// The menu and its hierarchical menus as shown: the menu first, then each sub-menu found in the menu list
// in the order of its items, depth first (a menu already on the way down is not shown again).
std::vector<const Menu*> menuTree(const Menu& menu);

// Pops the menu up so that item `popUpItem` (1 for the first) lies at `where` (global), moved as little as
// needed to lie on the screen (popUpBounds, menu_drawing.h). Answers the choice as (menu id << 16) | item
// number, the menu being the popped-up one or one of its sub-menus; 0 when nothing was chosen. The menu and
// its sub-menus must be in the menu list.
int32_t popUpMenuSelect(Menu* menu, Point where, int16_t popUpItem);

// Headless choices: each pop-up takes the next, and once the script has run out every pop-up is dismissed.
// `menu` is the menu's place in menuTree (0: the popped-up menu itself), `item` its item number, 0 to
// dismiss. A choice that names no choosable item (a separator, a disabled item, one with a sub-menu, a number
// beyond the items or the tree) chooses nothing, as a click there would.
struct MenuChoice {
    int32_t menu = 0;
    int32_t item = 0;
};
void setMenuScript(std::vector<MenuChoice> choices);
size_t menuScriptRemaining();

// What the last headless pop-up showed: each menu of its tree (ids, titles, items as they were), where it was
// asked to appear and with which item there, the bounds it took, and the answer.
struct MenuContent {
    int16_t id = 0;
    std::string title;
    std::vector<MenuItem> items;
};
struct MenuPopUpRecord {
    std::vector<MenuContent> menus;
    Point where;
    int16_t popUpItem = 0;
    Rect bounds;
    int32_t answer = 0;
};
// False when no headless pop-up happened since the last clear.
bool lastMenuPopUp(MenuPopUpRecord& record);
void clearMenuPopUps();
// The headless chooser itself: answers the next scripted choice for the menu and records the pop-up.
int32_t chooseFromMenuScript(Menu& menu, Point where, int16_t popUpItem);

}  // namespace plat

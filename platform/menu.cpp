/*
 * Tracks the menus alive and, separately, the menu list, and answers pop-ups with a packed menu id
 * and item number. Construction enters a menu among those alive and destruction takes it out of
 * both, so the two hold plain pointers and own nothing. Sub-menus are linked by id alone and
 * looked up in the list when a tree is walked, so they must be inserted before the pop-up. The
 * scripted chooser takes one queued choice, resolves it against that tree and keeps a record of
 * what was shown.
 */
#include "platform/menu.h"

#include "platform/menu_drawing.h"
#include "platform/screen.h"
#include "platform/window_backend.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace plat {
namespace {

constexpr int16_t kLargestMenuId = 32767;

std::vector<Menu*> liveMenus;
std::vector<Menu*> menuList;  // in the order of insertion
int16_t lastMenuId = 0;

std::deque<MenuChoice> script;
std::optional<MenuPopUpRecord> lastPopUp;

// Looks among the menus alive, not the menu list, so that a menu built but not yet inserted keeps
// its id.
bool idAlive(int16_t id) {
    return std::any_of(liveMenus.begin(), liveMenus.end(), [id](const Menu* m) { return m->id() == id; });
}

// `path` holds the menus from the root down to this one, `tree` everything visited. Only the path
// bars a sub-menu, so a cycle A, B, A ends at B, while a menu hanging from two items is listed
// twice and takes two places in the numbering of choices.
void collectTree(const Menu& menu, std::vector<const Menu*>& tree, std::vector<const Menu*>& path) {
    tree.push_back(&menu);
    path.push_back(&menu);
    for (const MenuItem& item : menu.items()) {
        if (item.subMenuId == 0) continue;
        const Menu* sub = menuInList(item.subMenuId);
        if (sub == nullptr || std::find(path.begin(), path.end(), sub) != path.end()) continue;
        collectTree(*sub, tree, path);
    }
    path.pop_back();
}

}  // namespace

Menu::Menu(int16_t id, std::string_view title) : m_id(id), m_title(title) { liveMenus.push_back(this); }

Menu::~Menu() {
    std::erase(menuList, this);
    std::erase(liveMenus, this);
}

int32_t Menu::appendItem(std::string_view text) {
    MenuItem item;
    item.text = text;
    m_items.push_back(std::move(item));
    return itemCount();
}

const MenuItem* Menu::item(int32_t number) const {
    return number >= 1 && number <= itemCount() ? &m_items[size_t(number - 1)] : nullptr;
}

MenuItem* Menu::at(int32_t number) {
    return number >= 1 && number <= itemCount() ? &m_items[size_t(number - 1)] : nullptr;
}

void Menu::setItemText(int32_t number, std::string_view text) {
    if (MenuItem* i = at(number)) i->text = text;
}
void Menu::enableItem(int32_t number, bool enabled) {
    if (MenuItem* i = at(number)) i->enabled = enabled;
}
void Menu::checkItem(int32_t number, bool checked) {
    if (MenuItem* i = at(number)) i->checked = checked;
}
void Menu::setItemCommandKey(int32_t number, uint8_t key) {
    if (MenuItem* i = at(number)) i->commandKey = key;
}
void Menu::setItemKeyGlyph(int32_t number, int16_t glyph) {
    if (MenuItem* i = at(number)) i->keyGlyph = glyph;
}
void Menu::setItemModifiers(int32_t number, uint8_t modifiers) {
    if (MenuItem* i = at(number)) i->modifiers = modifiers;
}
void Menu::setItemHierarchicalMenu(int32_t number, int16_t subMenuId) {
    if (MenuItem* i = at(number)) i->subMenuId = subMenuId;
}

int16_t uniqueMenuId() {
    // Onwards from the last id handed out, so that ids are not reused at once; skipping those alive.
    for (int32_t tries = 0; tries < kLargestMenuId; ++tries) {
        // Wraps from 32767 to 1 before adding, as the next value would not fit in 16 bits; 0 stays
        // free to mean no menu.
        lastMenuId = lastMenuId >= kLargestMenuId ? 1 : int16_t(lastMenuId + 1);
        if (!idAlive(lastMenuId)) return lastMenuId;
    }
    return 0;  // every id taken: no menu can be made
}

size_t liveMenuCount() { return liveMenus.size(); }

void insertMenu(Menu* menu, int16_t beforeId) {
    if (menu == nullptr || menuInList(menu->id())) return;
    auto before =
        std::find_if(menuList.begin(), menuList.end(), [beforeId](const Menu* m) { return m->id() == beforeId; });
    // When no menu has `beforeId`, the search stops at the end of the list, so the menu is
    // appended there too.
    menuList.insert(beforeId == kInsertHierarchicalMenu ? menuList.end() : before, menu);
}

void deleteMenu(int16_t id) {
    std::erase_if(menuList, [id](const Menu* m) { return m->id() == id; });
}

Menu* menuInList(int16_t id) {
    auto it = std::find_if(menuList.begin(), menuList.end(), [id](const Menu* m) { return m->id() == id; });
    return it == menuList.end() ? nullptr : *it;
}

size_t menuListSize() { return menuList.size(); }

std::vector<const Menu*> menuTree(const Menu& menu) {
    std::vector<const Menu*> tree;
    std::vector<const Menu*> path;
    collectTree(menu, tree, path);
    return tree;
}

int32_t popUpMenuSelect(Menu* menu, Point where, int16_t popUpItem) {
    if (menu == nullptr) return 0;
    return windowBackend().popUpMenu(*menu, where, popUpItem);
}

void setMenuScript(std::vector<MenuChoice> choices) { script.assign(choices.begin(), choices.end()); }

size_t menuScriptRemaining() { return script.size(); }

bool lastMenuPopUp(MenuPopUpRecord& record) {
    if (!lastPopUp) return false;
    record = *lastPopUp;
    return true;
}

void clearMenuPopUps() { lastPopUp.reset(); }

int32_t chooseFromMenuScript(Menu& menu, Point where, int16_t popUpItem) {
    MenuPopUpRecord record;
    const std::vector<const Menu*> tree = menuTree(menu);
    // Titles and items are copied, so the record stays valid after the menus are deleted.
    for (const Menu* m : tree) record.menus.push_back({m->id(), m->title(), m->items()});
    record.where = where;
    record.popUpItem = popUpItem;
    record.bounds = popUpBounds(layoutMenu(menu), where, popUpItem, mainScreenBounds());

    MenuChoice choice;
    // An entry is used up even if it turns out to choose nothing; with the script empty, the
    // default item 0 matches no item and the answer stays 0.
    if (!script.empty()) {
        choice = script.front();
        script.pop_front();
    }
    if (choice.menu >= 0 && size_t(choice.menu) < tree.size()) {
        const Menu* chosen = tree[size_t(choice.menu)];
        const MenuItem* item = chosen->item(choice.item);
        // Menu id 5 and item 3 give 5 * 65536 + 3 = 327683.
        if (item && item->choosable()) record.answer = (int32_t(chosen->id()) << 16) | choice.item;
    }
    lastPopUp = record;
    return record.answer;
}

}  // namespace plat

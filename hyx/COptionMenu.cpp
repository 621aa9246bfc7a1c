/*
 * Holds a tree of menus as plain arrays and turns it into platform menus for the length of one
 * pop-up. An entry and its check mark share an index, while a sub-menu is found by counting the
 * "-M" entries before its own. takeFocus clears the old ids, builds the tree, waits for the choice
 * and deletes the built menus; the ids stay behind in the tree and lead from the platform's answer
 * back to the menu chosen.
 */
#include "hyx/COptionMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "platform/menu.h"
#include "platform/menu_drawing.h"
#include "platform/screen.h"
#include "platform/window.h"

namespace {

// One byte of each entry is kept for the closing zero.
constexpr size_t kLongestText = CParamDisplay::kTextBytes - 1;
constexpr const char* kPlaceholder = "junk";  // an item's text until it is set

// Mouse bits that pop the menu up: left, right, control.
constexpr long kPopUpButtons = kMouseLeft | kMouseRight | kControlKey;

// A null text becomes an empty one and a long text is cut, so the result is zero-terminated in
// each case.
void copyEntry(char* to, const char* from) {
    const size_t n = from ? std::min(std::strlen(from), kLongestText) : 0;
    if (n) std::memcpy(to, from, n);
    to[n] = 0;
}

bool isSeparator(const char* text) { return std::strcmp(text, "-") == 0; }
bool hasPrefix(const char* text, const char* prefix) { return std::strncmp(text, prefix, 2) == 0; }

// An item's shortcut from the text after the tab.
struct Shortcut {
    // Zero means no shortcut; appendItems then sets no key, glyph or modifiers.
    uint8_t key = 0;
    int16_t glyph = plat::kMenuNoGlyph;
    uint8_t modifiers = plat::kMenuNoCommandModifier;
};

// Modifier names count anywhere in the text, key names at its start. "Ctrl+Shift+S" gives the key
// 'S' with the shift bit alone; without "Ctrl" the no-command bit is set too.
Shortcut parseShortcut(std::string_view keys) {
    Shortcut s;
    if (keys.empty()) return s;
    auto has = [keys](std::string_view name) { return keys.find(name) != std::string_view::npos; };
    s.modifiers = has("Ctrl") ? 0 : plat::kMenuNoCommandModifier;
    if (has("Alt")) s.modifiers |= plat::kMenuOptionModifier;
    if (has("Shift")) s.modifiers |= plat::kMenuShiftModifier;
    if (has("Apple")) s.modifiers |= plat::kMenuControlModifier;
    struct Named {
        std::string_view name;
        uint8_t key;
        int16_t glyph;
    };
    static constexpr Named kNamed[] = {
        {"Del", 0x17, plat::kMenuNoGlyph},           {"Left", 0x64, plat::kMenuLeftArrowGlyph},
        {"Right", 0x65, plat::kMenuRightArrowGlyph}, {"Up", 0x68, plat::kMenuUpArrowGlyph},
        {"Down", 0x6A, plat::kMenuDownArrowGlyph},
    };
    for (const Named& n : kNamed) {
        if (keys.substr(0, n.name.size()) == n.name) {
            s.key = n.key;
            s.glyph = n.glyph;
            return s;
        }
    }
    // The text is not empty here, because the early return above took that case.
    s.key = uint8_t(keys.back());
    return s;
}

}  // namespace

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         CBitmap* bgWhenClick, long style)
    : CParamDisplay(size, background, style), m_bgWhenClick(bgWhenClick) {
    // Set here because the base constructor called above takes neither a listener nor a tag.
    m_listener = listener;
    this->tag = tag;
    if (m_bgWhenClick) m_bgWhenClick->remember();
}

COptionMenu::~COptionMenu() {
    // Must come before removeAllEntry, which empties the list of sub-menus that removeItems walks.
    removeItems();
    removeAllEntry();
    if (m_bgWhenClick) m_bgWhenClick->forget();
}

// The count must not be below m_nbEntries. If the second array fails to grow after the first one
// did, both go back to the old length, so that they stay the same size.
bool COptionMenu::allocateMenu(long nbEntries) {
    try {
        m_entry.resize(size_t(nbEntries), Entry{});
        m_check.resize(size_t(nbEntries), 0);
    } catch (const std::bad_alloc&) {
        m_entry.resize(size_t(m_nbAllocated));
        m_check.resize(size_t(m_nbAllocated));
        return false;
    }
    m_nbAllocated = nbEntries;
    return true;
}

bool COptionMenu::allocateSubMenu(long nbSubMenus) {
    try {
        m_subMenu.resize(size_t(nbSubMenus), nullptr);
    } catch (const std::bad_alloc&) {
        // A failed resize leaves the vector as it was, so there is nothing to undo.
        return false;
    }
    m_nbSubMenuAllocated = nbSubMenus;
    return true;
}

COptionMenu* COptionMenu::getSubMenu(long index) const {
    // The limit is the number of sub-menus in use; the slots allocated beyond it hold null.
    return index >= 0 && index < m_nbSubMenu ? m_subMenu[size_t(index)] : nullptr;
}

// Searches depth first. It comes to an end because addEntry refuses a sub-menu that would close a
// loop.
bool COptionMenu::holds(const COptionMenu* menu) const {
    for (long i = 0; i < m_nbSubMenu; ++i)
        if (m_subMenu[size_t(i)] == menu || m_subMenu[size_t(i)]->holds(menu)) return true;
    return false;
}

bool COptionMenu::addEntry(COptionMenu* subMenu, char* txt) {
    if (m_nbEntries >= kMaxEntries || !subMenu || !txt) return false;
    // A menu that hung below itself would be built without end.
    if (subMenu == this || subMenu->holds(this)) return false;
    // Room for the pointer is made before the entry is added, so a failure to grow cannot leave a
    // "-M" entry without its sub-menu.
    if (m_nbSubMenu >= m_nbSubMenuAllocated && !allocateSubMenu(m_nbSubMenuAllocated + kSubMenuGrowth)) return false;
    const std::string title = std::string("-M") + txt;
    if (!addEntry(const_cast<char*>(title.c_str()), -1)) return false;
    // appendItems gives the n-th "-M" entry the n-th sub-menu, so the pointer is appended in step
    // with its entry.
    m_subMenu[size_t(m_nbSubMenu++)] = subMenu;
    subMenu->remember();
    return true;
}

bool COptionMenu::addEntry(char* txt, long index) {
    if (m_nbEntries >= kMaxEntries) return false;
    if (m_nbEntries >= m_nbAllocated && !allocateMenu(m_nbAllocated + kEntryGrowth)) return false;
    long at = m_nbEntries;
    if (index >= 0 && index < m_nbEntries) {
        at = index;
        // The entries and their check marks move down together.
        for (long i = m_nbEntries; i > at; --i) {
            // Runs from the end down, so that each entry is copied before its slot is overwritten.
            m_entry[size_t(i)] = m_entry[size_t(i - 1)];
            m_check[size_t(i)] = m_check[size_t(i - 1)];
        }
        // The slot still has the mark of the entry that moved down. An appended entry needs no
        // reset, as unused slots hold 0.
        m_check[size_t(at)] = 0;
        // Keeps the same text current: with entry 2 current, an insertion at 1 makes it 3.
        if (m_currentIndex >= at) ++m_currentIndex;
    }
    copyEntry(m_entry[size_t(at)].data(), txt);
    ++m_nbEntries;
    if (m_currentIndex < 0) m_currentIndex = 0;
    return true;
}

// The index is not checked here; callers pass one below m_nbEntries. Group headers and sub-menu
// titles count as choosable.
bool COptionMenu::isChoosable(long index) const {
    const char* text = m_entry[size_t(index)].data();
    return !isSeparator(text) && !hasPrefix(text, "-T");
}

long COptionMenu::getCurrent(char* txt, bool countSeparator) {
    if (m_currentIndex < 0 || m_currentIndex >= m_nbEntries) return -1;
    // Copies the whole entry buffer, so txt must have room for kTextBytes bytes whatever the
    // length of the text.
    if (txt) std::memcpy(txt, m_entry[size_t(m_currentIndex)].data(), kTextBytes);
    if (countSeparator) return m_currentIndex;
    // Counts the choosable entries before the current one: for "A", "-", "B" with "B" current the
    // answer is 1, not 2.
    long choosable = 0;
    for (long i = 0; i < m_currentIndex; ++i) choosable += isChoosable(i) ? 1 : 0;
    return choosable;
}

// Moves the current entry without changing m_value or telling the listener.
bool COptionMenu::setCurrent(long index, bool countSeparator) {
    if (index < 0 || index >= m_nbEntries) return false;
    if (countSeparator) {
        if (!isChoosable(index)) return false;
        m_currentIndex = index;
    } else {
        // The last entry is the fallback when too few are choosable. For "A", "-", "B", index 1
        // passes "A", skips the separator and stops at position 2.
        long position = m_nbEntries - 1;
        for (long i = 0, seen = 0; i < m_nbEntries; ++i) {
            if (!isChoosable(i)) continue;
            if (seen++ == index) {
                position = i;
                break;
            }
        }
        m_currentIndex = position;
    }
    setDirty(true);
    return true;
}

bool COptionMenu::getEntry(long index, char* txt) {
    if (index < 0 || index >= m_nbEntries) return false;
    if (txt) std::memcpy(txt, m_entry[size_t(index)].data(), kTextBytes);
    return true;
}

bool COptionMenu::setEntry(long index, char* txt) {
    if (index < 0 || index >= m_nbEntries) return false;
    copyEntry(m_entry[size_t(index)].data(), txt);
    return true;
}

bool COptionMenu::removeEntry(long index) {
    if (index < 0 || index >= m_nbEntries) return false;
    for (long i = index; i + 1 < m_nbEntries; ++i) {
        m_entry[size_t(i)] = m_entry[size_t(i + 1)];
        m_check[size_t(i)] = m_check[size_t(i + 1)];
    }
    --m_nbEntries;
    // The freed slot is cleared because a later append relies on finding its check mark at 0.
    m_entry[size_t(m_nbEntries)] = Entry{};
    m_check[size_t(m_nbEntries)] = 0;
    // With entry 3 current, removing entry 1 makes it 2. Removing the current entry selects the
    // one before it, or none (-1) if it was the first.
    if (m_currentIndex >= index) --m_currentIndex;
    if (m_nbEntries == 0) m_currentIndex = -1;
    return true;
}

bool COptionMenu::removeAllEntry() {
    // The references taken by addEntry are given back while the pointers are still in the list.
    for (long i = 0; i < m_nbSubMenu; ++i) m_subMenu[size_t(i)]->forget();
    m_entry.clear();
    m_entry.shrink_to_fit();
    m_check.clear();
    m_check.shrink_to_fit();
    m_subMenu.clear();
    m_subMenu.shrink_to_fit();
    m_nbEntries = 0;
    m_nbSubMenu = 0;
    m_nbAllocated = 0;
    m_nbSubMenuAllocated = 0;
    m_currentIndex = -1;
    return true;
}

long COptionMenu::getNbEntries() { return m_nbEntries; }

// Compares whole stored texts, prefix and shortcut part included; of duplicates the first is
// found.
long COptionMenu::getIndex(char* txt) {
    if (!txt) return -1;
    for (long i = 0; i < m_nbEntries; ++i)
        if (std::strcmp(m_entry[size_t(i)].data(), txt) == 0) return i;
    return -1;
}

bool COptionMenu::checkEntry(long index, bool state) {
    if (index < 0 || index >= m_nbEntries) return false;
    m_check[size_t(index)] = state ? 1 : 0;
    return true;
}

bool COptionMenu::checkEntryAlone(long index) {
    if (index < 0 || index >= m_nbEntries) return false;
    std::fill(m_check.begin(), m_check.end(), 0);
    m_check[size_t(index)] = 1;
    return true;
}

bool COptionMenu::isCheckEntry(long index) {
    if (index < 0 || index >= m_nbEntries) return false;
    return m_check[size_t(index)] != 0;
}

void COptionMenu::setNbItemsPerColumn(long val) { m_nbItemsPerColumn = val; }
long COptionMenu::getNbItemsPerColumn() { return m_nbItemsPerColumn; }
long COptionMenu::getScheme() { return m_scheme; }

void COptionMenu::setValue(float value) {
    // NaN has to be turned away first: it would pass the comparisons below and reach the
    // conversion to long.
    if (std::isnan(value) || m_nbEntries == 0 || value < 0) return;
    // A value beyond the entries selects the last one.
    const long index = value >= float(m_nbEntries) ? m_nbEntries - 1 : long(value);
    m_currentIndex = index;
    // A toggle, so setting the same value twice brings the mark back to where it was.
    if (m_style & kMultipleCheckStyle) m_check[size_t(index)] = m_check[size_t(index)] ? 0 : 1;
    // With 3 entries, 2.7 selects index 2 and is stored as 2.7, while 5 selects index 2 and is
    // stored as 2.
    m_value = value >= float(m_nbEntries) ? float(index) : value;
    setDirty(true);
}

void COptionMenu::draw(CDrawContext* context) {
    if (m_nbEntries == 0 || m_currentIndex < 0) return;
    drawText(context, m_entry[size_t(m_currentIndex)].data());
}

void COptionMenu::mouse(CDrawContext* context, CPoint& /*where*/) {
    if (!getMouseEnabled() || !m_frame || !context) return;
    // Stored before the button test, so getLastMouseState also reports clicks that open no menu.
    m_lastMouseState = CDrawContext::getMouseButtons();
    if (!(m_lastMouseState & kPopUpButtons)) return;
    if (m_bgWhenClick && m_currentIndex >= 0 && m_currentIndex < m_nbEntries) {
        drawText(context, m_entry[size_t(m_currentIndex)].data(), m_bgWhenClick);
        // Shown before the menu takes over the screen.
        if (plat::Window* window = m_frame->getSystemWindow()) plat::flushPortBuffer(&window->port());
    }
    // takeFocus gives the edit view back at its end if this control still holds it.
    m_frame->setEditView(this);
    takeFocus(context);
}

void COptionMenu::looseFocus(CDrawContext* /*context*/) { m_menu = nullptr; }

void COptionMenu::clearMenuIds() {
    m_menuID = 0;
    for (long i = 0; i < m_nbSubMenu; ++i) m_subMenu[size_t(i)]->clearMenuIds();
}

plat::Menu* COptionMenu::appendItems(long& counter) {
    // A menu met twice in one tree is built once.
    if (m_menu) return nullptr;
    const int16_t id = plat::uniqueMenuId();
    // An id of 0 stands for no menu, so m_menuID stays 0 and getItemMenu passes over this menu.
    if (id == 0) return nullptr;
    m_menuID = id;
    auto* menu = new plat::Menu(id, "PopUp");
    // Set before the sub-menus are built, which is what makes a second visit to this menu return
    // null.
    m_menu = menu;
    counter += m_nbEntries;

    long nextSubMenu = 0;
    for (long i = 0; i < m_nbEntries; ++i) {
        // An item is appended for each entry, even one whose sub-menu fails to build, so that item
        // number i + 1 belongs to entry i; takeFocus relies on this to turn the answer into an
        // index.
        const int32_t item = menu->appendItem(kPlaceholder);
        const char* entry = m_entry[size_t(i)].data();
        const char* tab = std::strchr(entry, '\t');
        // "Save", a tab and "Ctrl+S" are split into the shown text "Save" and the keys "Ctrl+S".
        std::string shown = tab ? std::string(entry, size_t(tab - entry)) : std::string(entry);
        const std::string_view keys = tab ? std::string_view(tab + 1) : std::string_view();

        // The tests read the stored entry because the shown text loses its prefix in this block.
        if (hasPrefix(entry, "-T") || hasPrefix(entry, "-G") || hasPrefix(entry, "-M")) {
            shown.erase(0, std::min<size_t>(2, shown.size()));
            if (hasPrefix(entry, "-G")) menu->enableItem(item, false);
            if (hasPrefix(entry, "-M")) {
                COptionMenu* sub = nextSubMenu < m_nbSubMenu ? m_subMenu[size_t(nextSubMenu++)] : nullptr;
                plat::Menu* built = sub ? sub->appendItems(counter) : nullptr;
                if (!built) continue;  // the placeholder stays: no text, shortcut or mark
                menu->setItemHierarchicalMenu(item, built->id());
            }
        }
        menu->setItemText(item, shown);
        const Shortcut shortcut = parseShortcut(keys);
        if (shortcut.key) {
            menu->setItemCommandKey(item, shortcut.key);
            if (shortcut.glyph != plat::kMenuNoGlyph) menu->setItemKeyGlyph(item, shortcut.glyph);
            menu->setItemModifiers(item, shortcut.modifiers);
        }
        if ((m_style & kMultipleCheckStyle) && m_check[size_t(i)]) menu->checkItem(item, true);
    }
    // Items count from 1, hence the + 1. With kMultipleCheckStyle the marks were already set entry
    // by entry above.
    if ((m_style & kCheckStyle) && !(m_style & kMultipleCheckStyle) && m_currentIndex >= 0)
        menu->checkItem(int32_t(m_currentIndex + 1), true);
    plat::insertMenu(menu, plat::kInsertHierarchicalMenu);
    return menu;
}

// Does nothing for a menu that is not built, so it can be called at any time. m_menuID is kept,
// because getItemMenu looks for it after the menus are gone.
void COptionMenu::removeItems() {
    for (long i = 0; i < m_nbSubMenu; ++i) m_subMenu[size_t(i)]->removeItems();
    if (!m_menu) return;
    // The platform's list drops the menu by its id before the object is deleted.
    plat::deleteMenu(m_menu->id());
    delete m_menu;
    m_menu = nullptr;
}

// Compares the ids of the last build, depth first, and needs no built menu.
COptionMenu* COptionMenu::getItemMenu(long idx, long& idxInMenu, long& menuId) {
    if (m_menuID != 0 && m_menuID == menuId) {
        idxInMenu = idx;
        return this;
    }
    for (long i = 0; i < m_nbSubMenu; ++i)
        if (COptionMenu* found = m_subMenu[size_t(i)]->getItemMenu(idx, idxInMenu, menuId)) return found;
    return nullptr;
}

void COptionMenu::takeFocus(CDrawContext* context) {
    if (!m_frame) return;
    CViewHold hold(this);  // the listener may remove the control
    m_lastResult = -1;
    m_lastMenu = nullptr;
    // Leaving here also keeps the number of entries, the divisor used below, above 0.
    if (m_nbEntries == 0) {
        m_frame->setEditView(nullptr);
        return;
    }
    plat::Window* window = m_frame->getSystemWindow();

    // The point: the left edge, at the bottom (or top) edge, in the window's port, then on the screen.
    plat::Point where{int32_t(m_size.left), int32_t((m_style & kPopupStyle) ? m_size.top : m_size.bottom)};
    if (context) {
        where.h += int32_t(context->getOriginOffset().h);
        where.v += int32_t(context->getOriginOffset().v);
    }
    if (window) {
        where.h += window->bounds().left;
        where.v += window->bounds().top;
    }

    // Ids of an earlier build would otherwise remain in sub-menus that this build does not reach.
    clearMenuIds();
    long counter = 0;
    int32_t result = 0;
    if (plat::Menu* menu = appendItems(counter)) {
        const long n = m_nbEntries;
        const long height = plat::layoutMenu(*menu).height;
        // Rounded up: 3 entries in a height of 100 give 34.
        const long itemHeight = (height + n - 1) / n;
        const long bottom = plat::mainScreenBounds().bottom;
        plat::Point at = where;
        int16_t item = 1;
        // Too close to the bottom of the screen. With a bottom of 768, height 100 and item height
        // 34, the limit is 751, so a menu at 700 moves up to 634 and ends one item above the edge.
        // A menu as tall as the screen keeps its point and passes a later item instead, two past
        // the current index but at most n.
        if (where.v + height >= bottom - itemHeight / 2) {
            if (n * itemHeight >= bottom)
                item = int16_t(std::min(m_currentIndex + 2, n));
            else
                at.v = int32_t(bottom - height - itemHeight);
        }
        result = plat::popUpMenuSelect(menu, at, item);
    }
    // The built menus go before the listener is called, since it may change the tree or remove the
    // control.
    removeItems();

    // The upper 16 bits are the menu id and the lower 16 the item: 0x00850003 is item 3 of menu
    // 133, hence index 2.
    long menuId = (result >> 16) & 0xFFFF;
    m_lastResult = (result & 0xFFFF) - 1;
    if (menuId == 0) m_lastResult = -1;

    // Entered without a choice too when there is a pressed background, so that the normal one is
    // drawn again.
    if (menuId != 0 || m_bgWhenClick) {
        if (m_bgWhenClick) setDirty(true);
        std::unique_ptr<CDrawContext> own;
        CDrawContext* used = context;
        // A listener needs a context to draw with; the one made here lives until the end of this
        // block.
        if (!used && menuId != 0) {
            own = std::make_unique<CDrawContext>(m_frame, window, window);
            used = own.get();
        }
        if (menuId != 0) {
            long idxInMenu = 0;
            if (COptionMenu* chosen = getItemMenu(m_lastResult, idxInMenu, menuId)) {
                m_lastMenu = chosen;
                // Called on the menu the choice was made in, which may be a sub-menu, while the
                // listener told is the one of the menu that was clicked.
                chosen->setValue(float(idxInMenu));
                if (m_listener) m_listener->valueChanged(used, chosen);
            }
        }
        doIdleStuff();
        setDirty(false);
    }
    // Both are tested again because the listener may have taken the control out of its frame or
    // given the edit view to another one.
    if (m_frame && m_frame->getEditView() == this) m_frame->setEditView(nullptr);
}

// COptionMenu: a display of its current entry that, when clicked, pops up a menu of its entries and tells its
// listener the choice, with the menu (this one or one of its sub-menus) the choice was made in.
//
// Entries are Mac OS Roman texts of at most 255 bytes, whose first characters say what they are:
//   "-"              a separator (not counted as a choosable entry)
//   "-T" + name      a title, shown without the prefix (not counted as a choosable entry)
//   "-G" + name      a group header, shown without the prefix and disabled
//   "-M" + name      the next sub-menu of the list hangs from it (addEntry(subMenu, title) adds these)
//   text + tab + keys  the keys are the item's shortcut: "Ctrl" keeps the command key, "Alt" adds option,
//                    "Shift" shift, "Apple" control; a shortcut starting with "Del", "Left", "Right", "Up" or
//                    "Down" names that key, any other gives its last character.
//
// Pop-up: click -> mouse (the pressed background drawn at once) -> the frame's edit view -> takeFocus: the
// menus are built (a fresh menu id for each), popped up at the control's bottom-left (top-left with
// kPopupStyle), removed again -> the chosen menu's setValue(index) -> the listener. A sub-menu never contains
// the menu it hangs from. Main (editor) thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hyx/CParamDisplay.h"

namespace plat {
class Menu;
}

// Option menu style bits, beside the display's.
enum : long {
    kMultipleCheckStyle = 1,  // every entry has its own check mark; choosing one toggles it
    kPopupStyle = 0x200,      // pops up at the control's top edge
    kCheckStyle = 0x400,      // the current entry is checked (without kMultipleCheckStyle)
};

class COptionMenu : public CParamDisplay {
public:
    static constexpr long kMaxEntries = 1024;
    static constexpr long kEntryGrowth = 32;
    static constexpr long kSubMenuGrowth = 10;

    // The pressed background may be null; it is remembered.
    COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, long style = 0);
    ~COptionMenu() override;

    // Appends "-M" + title; the sub-menu is remembered. False when full, for null arguments, when growing
    // fails, or when the sub-menu is this menu or holds it.
    virtual bool addEntry(COptionMenu* subMenu, char* txt);
    // Inserts at `index` (appends when negative or beyond the entries); later entries and their check marks
    // move down, and so does the current entry. False when full or when growing fails.
    virtual bool addEntry(char* txt, long index = -1);
    // The current index (-1: none); without countSeparator, counted in choosable entries only.
    virtual long getCurrent(char* txt = nullptr, bool countSeparator = true);
    virtual bool setCurrent(long index, bool countSeparator = true);
    virtual bool getEntry(long index, char* txt);
    virtual bool setEntry(long index, char* txt);
    virtual bool removeEntry(long index);
    virtual bool removeAllEntry();
    virtual long getNbEntries();
    virtual long getIndex(char* txt);
    virtual bool checkEntry(long index, bool state);
    virtual bool checkEntryAlone(long index);
    virtual bool isCheckEntry(long index);
    virtual void setNbItemsPerColumn(long val);
    virtual long getNbItemsPerColumn();
    virtual long getScheme();

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void looseFocus(CDrawContext* context) override;
    void takeFocus(CDrawContext* context) override;
    // The current entry becomes (int)value (the last one for a value beyond the entries); nothing for a value
    // below 0 or without entries.
    void setValue(float value) override;

    bool allocateMenu(long nbEntries);
    bool allocateSubMenu(long nbSubMenus);
    // Builds the menu and its sub-menus; null when it could not be built. `counter` grows by the entries.
    plat::Menu* appendItems(long& counter);
    void removeItems();
    // The menu of this tree built with `menuId`, `idxInMenu` set to `idx`; null when none.
    COptionMenu* getItemMenu(long idx, long& idxInMenu, long& menuId);

    long getLastResult() const { return m_lastResult; }
    COptionMenu* getLastItemMenu() const { return m_lastMenu; }
    long getLastMouseState() const { return m_lastMouseState; }
    int16_t getMenuID() const { return m_menuID; }
    long getNbSubMenus() const { return m_nbSubMenu; }
    COptionMenu* getSubMenu(long index) const;

protected:
    using Entry = std::array<char, kTextBytes>;

    // True when `menu` hangs somewhere below this one.
    bool holds(const COptionMenu* menu) const;
    // Forgets the ids of the last build in the whole tree, so that only this build's ids are found.
    void clearMenuIds();
    bool isChoosable(long index) const;

    plat::Menu* m_menu = nullptr;
    std::vector<Entry> m_entry;
    std::vector<COptionMenu*> m_subMenu;
    std::vector<uint8_t> m_check;
    int16_t m_menuID = 0;
    long m_nbEntries = 0;
    long m_nbSubMenu = 0;
    long m_currentIndex = -1;
    CBitmap* m_bgWhenClick;
    long m_lastMouseState = 4;
    long m_nbItemsPerColumn = -1;
    long m_nbAllocated = 0;
    long m_nbSubMenuAllocated = 0;
    long m_lastResult = -1;
    COptionMenu* m_lastMenu = nullptr;
    long m_scheme = 0;
};

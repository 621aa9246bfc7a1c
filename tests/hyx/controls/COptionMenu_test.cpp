// The option menu: its entries (the counting of choosable entries, insertion and removal with their check
// marks, the limit, values beyond the entries), the menu tree it builds for a pop-up as the headless chooser
// records it (prefixes, disabled, checked, titles, sub-menus with their own ids, shortcuts), the three
// placements, a choice in a sub-menu, a dismissal, and the pressed background.
#include <gtest/gtest.h>

#include <string>

#include "ControlFixture.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "hyx/COptionMenu.h"
#include "platform/menu.h"
#include "platform/menu_drawing.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/window_backend.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

// Differs from the 99 given to the sub-menu in the choice test, so a recorded call shows which of
// the two menus made it.
constexpr long kTag = 4;
// 120 wide and 14 high, like the bitmaps of the pressed-background test. The placement test
// repeats its 20, 30 and 44 as plain numbers, so a change here must be made there too, and kOnMenu
// must stay inside.
const CRect kSize(20, 30, 140, 44);
constexpr plat::Point kOnMenu{60, 37};

// Drops the const so that literals fit the char* parameters of addEntry, setEntry and getIndex.
// This holds only while those functions do not write through the pointer, since writing to a
// literal is undefined.
char* text(const char* t) { return const_cast<char*>(t); }

// The buffer starts zeroed, so an index for which getEntry writes nothing reads back as an empty
// string. Its 256 bytes hold the longest entry, 255 bytes, and the terminating zero.
std::string entry(COptionMenu& m, long i) {
    char t[256] = {};
    m.getEntry(i, t);
    return t;
}

// Every pop-up leaves no menu behind and nothing scripted unused.
struct MenuScope {
    // Checks first, then resets. The script, the pop-up records and the screen bounds are global
    // to the process, so whatever a test leaves there would reach the next one.
    ~MenuScope() {
        EXPECT_EQ(plat::menuListSize(), 0u);
        EXPECT_EQ(plat::liveMenuCount(), 0u);
        plat::setMenuScript({});
        plat::clearMenuPopUps();
        plat::setMainScreenBounds(plat::kHeadlessScreen);
    }
};

TEST(COptionMenu, ChoosableEntriesAreCountedWithoutSeparatorsAndTitles) {
    COptionMenu m(kSize, nullptr, 0);
    // Counted with everything, A is 0, the separator 1, the title 2 and B 3. Counted by choosable
    // entries, A is 0 and B is 1.
    for (const char* t : {"A", "-", "-TName", "B"}) m.addEntry(text(t));
    EXPECT_EQ(m.getCurrent(), 0) << "the first entry becomes current";
    ASSERT_TRUE(m.setCurrent(3));
    char current[256];
    EXPECT_EQ(m.getCurrent(current, true), 3);
    EXPECT_STREQ(current, "B");
    // With false the same current entry is told by its place among the choosable ones, so B is 1
    // here and 3 above.
    EXPECT_EQ(m.getCurrent(nullptr, false), 1);
    // Moves away from B first; otherwise the next call would find B current already and prove
    // nothing.
    ASSERT_TRUE(m.setCurrent(0));
    EXPECT_TRUE(m.setCurrent(1, false));
    EXPECT_EQ(m.getCurrent(), 3) << "the second choosable entry is B";
    EXPECT_FALSE(m.setCurrent(1, true)) << "a separator";
    EXPECT_FALSE(m.setCurrent(2, true)) << "a title";
    EXPECT_FALSE(m.setCurrent(4));
    EXPECT_TRUE(m.setCurrent(7, true) == false && m.setCurrent(-1, false) == false);
    EXPECT_TRUE(m.setCurrent(9, false) == false);
    // The search compares the text as it was added, prefix included: "-TName", not the "Name" a
    // pop-up would show.
    EXPECT_EQ(m.getIndex(text("-TName")), 2);
    EXPECT_EQ(m.getIndex(text("C")), -1);
    EXPECT_EQ(m.getIndex(nullptr), -1);
}

TEST(COptionMenu, InsertionAndRemovalMoveEntriesWithTheirCheckMarksAndTheCurrentEntry) {
    COptionMenu m(kSize, nullptr, 0);
    for (const char* t : {"a", "b", "c", "d"}) m.addEntry(text(t));
    m.setCurrent(2);
    m.checkEntry(1, true);
    m.checkEntry(2, true);
    // The list becomes X, a, b, c, d. The marks move from 1 and 2 to 2 and 3, and the current
    // entry from 2 to 3.
    ASSERT_TRUE(m.addEntry(text("X"), 0));
    EXPECT_EQ(m.getCurrent(), 3) << "the current entry moves down with its text";
    EXPECT_EQ(entry(m, 0), "X");
    EXPECT_EQ(entry(m, 3), "c");
    EXPECT_FALSE(m.isCheckEntry(1));
    EXPECT_TRUE(m.isCheckEntry(2)) << "b's mark went with b";
    EXPECT_TRUE(m.isCheckEntry(3)) << "c's mark went with c";
    EXPECT_FALSE(m.isCheckEntry(0));
    // A place past the end appends: 99 becomes 5. The current entry lies before it and so does not
    // move.
    ASSERT_TRUE(m.addEntry(text("end"), 99));
    EXPECT_EQ(entry(m, 5), "end");
    EXPECT_EQ(m.getCurrent(), 3);

    ASSERT_TRUE(m.removeEntry(1));  // "a"
    EXPECT_EQ(entry(m, 1), "b");
    EXPECT_TRUE(m.isCheckEntry(1));
    // Now X, b, c, d, end: removing an entry above the current one pulls it from 3 to 2, and b
    // keeps its mark at 1. Five entries remain, which is why 5 is refused below.
    EXPECT_EQ(m.getCurrent(), 2);
    EXPECT_FALSE(m.removeEntry(5));
    EXPECT_TRUE(m.checkEntryAlone(0));
    for (long i = 0; i < m.getNbEntries(); ++i) EXPECT_EQ(m.isCheckEntry(i), i == 0);
    EXPECT_FALSE(m.checkEntry(9, true));
    EXPECT_TRUE(m.setEntry(0, text("Y")));
    EXPECT_FALSE(m.setEntry(5, text("Z")));
    m.removeAllEntry();
    EXPECT_EQ(m.getNbEntries(), 0);
    EXPECT_EQ(m.getCurrent(), -1);

    // Long texts are cut to 255 bytes; the 1025th entry is refused.
    m.addEntry(text(std::string(300, 'w').c_str()));
    EXPECT_EQ(entry(m, 0).size(), 255u);
    // Starts at 1 because the long text already fills the first place; 1023 more bring the menu to
    // 1024.
    for (int i = 1; i < 1024; ++i) ASSERT_TRUE(m.addEntry(text("e")));
    EXPECT_FALSE(m.addEntry(text("one too many")));
    EXPECT_EQ(m.getNbEntries(), 1024);
}

TEST(COptionMenu, SetValueSelectsAnEntryAndClampsOneBeyondTheEntries) {
    COptionMenu m(kSize, nullptr, 0, nullptr, nullptr, kMultipleCheckStyle);
    for (const char* t : {"a", "b", "c"}) m.addEntry(text(t));
    // The cases run in order on one menu, so current entry and check marks carry over. 2.7 selects
    // entry 2 by its whole part but is stored as it is; 3.0 lies past the last entry and is stored
    // as that entry's index, 2.0.
    struct Case {
        float value;
        long current;
        float stored;
    } cases[] = {{1.0f, 1, 1.0f}, {2.7f, 2, 2.7f}, {3.0f, 2, 2.0f}, {1e30f, 2, 2.0f}, {-1.0f, 2, 2.0f}};
    for (const Case& c : cases) {
        m.setValue(c.value);
        EXPECT_EQ(m.getCurrent(), c.current) << c.value;
        EXPECT_FLOAT_EQ(m.getValue(), c.stored) << c.value;
    }
    EXPECT_TRUE(m.isCheckEntry(1));
    // An odd number of toggles leaves a mark set. Four cases end on entry 2, so three toggles mean
    // that one of the four left the marks alone.
    EXPECT_TRUE(m.isCheckEntry(2)) << "toggled three times";
    COptionMenu empty(kSize, nullptr, 0);
    empty.setValue(1.0f);
    EXPECT_EQ(empty.getCurrent(), -1);
}

// The menus are reference counted, hence the heap and forget() instead of delete. Two menus
// holding each other would keep both counts above zero for good, so a cycle has to be refused when
// the entry is added.
TEST(COptionMenu, AMenuNeverHangsBelowItself) {
    auto* a = new COptionMenu(kSize, nullptr, 0);
    auto* b = new COptionMenu(kSize, nullptr, 0);
    EXPECT_FALSE(a->addEntry(a, text("self")));
    EXPECT_TRUE(a->addEntry(b, text("b")));
    EXPECT_FALSE(b->addEntry(a, text("a"))) << "b would hold a, which holds b";
    EXPECT_FALSE(a->addEntry(nullptr, text("none")));
    EXPECT_FALSE(a->addEntry(b, nullptr));
    EXPECT_EQ(a->getNbEntries(), 1);
    // One reference from new and one taken by a. The refused call with a null text must not have
    // taken another, or this would be 3.
    EXPECT_EQ(b->getNbReference(), 2);
    // Destroys a, which gives back its reference to b; the last one is then the test's own to
    // drop.
    a->forget();
    EXPECT_EQ(b->getNbReference(), 1);
    b->forget();
}

// An editor with one option menu at kSize; `fill` adds its entries.
struct MenuEditor {
    // The callback runs while `e` is being constructed, so `menu` is set and filled by the time
    // the constructor returns. What `fill` captures by reference must therefore exist before the
    // MenuEditor does.
    explicit MenuEditor(long style, std::function<void(COptionMenu&)> fill, CBitmap* pressed = nullptr)
        : e([this, style, fill, pressed](CFrame* f) {
              menu = new COptionMenu(kSize, &e.listener, kTag, nullptr, pressed, style);
              fill(*menu);
              f->addView(menu);
          }) {}
    // The pop-up runs inside click(), so the script has to be in place before it, and the old
    // records cleared, or an earlier pop-up could pass for this one. A choice is {menu, item}:
    // menus count from 0 in recorded order, items from 1. An empty script dismisses the menu.
    plat::MenuPopUpRecord popUp(std::vector<plat::MenuChoice> script) {
        plat::setMenuScript(std::move(script));
        plat::clearMenuPopUps();
        e.host().click(kOnMenu);
        plat::MenuPopUpRecord record;
        EXPECT_TRUE(plat::lastMenuPopUp(record)) << "no pop-up";
        return record;
    }
    // Declared first and so destroyed last: its counts are taken after the fixture and the menus
    // in it are gone.
    MenuScope scope;
    // Must stand before `e`. Members are initialized in this order, so placed after it the nullptr
    // would overwrite the pointer set while the editor opened.
    COptionMenu* menu = nullptr;
    ControlFixture e;
};

TEST(COptionMenu, BuildsTheMenuTreeFromTheEntries) {
    COptionMenu* sub = nullptr;
    COptionMenu* deep = nullptr;
    MenuEditor t(kMultipleCheckStyle, [&](COptionMenu& m) {
        sub = new COptionMenu(kSize, nullptr, 0);
        deep = new COptionMenu(kSize, nullptr, 0);
        deep->addEntry(text("Deepest"));
        sub->addEntry(text("Inner"));
        sub->addEntry(deep, text("Deeper"));
        for (const char* t : {"Plain", "-", "-TTitle", "-GGroup"}) m.addEntry(text(t));
        m.addEntry(sub, text("More"));
        m.addEntry(text("-MNothing left"));  // a third "-M" with no sub-menu left for it
        m.checkEntry(0, true);
        // Gives up the references from new. `m` keeps `sub` alive and `sub` keeps `deep`, so the
        // plain pointers stay good as long as the parent menu lives.
        sub->forget();
        deep->forget();
    });
    const plat::MenuPopUpRecord r = t.popUp({});
    // The root comes first, then `sub`, then `deep`, the order in which they hang below each
    // other.
    ASSERT_EQ(r.menus.size(), 3u);
    const auto& root = r.menus[0].items;
    ASSERT_EQ(root.size(), 6u);
    EXPECT_EQ(root[0].text, "Plain");
    EXPECT_TRUE(root[0].checked);
    EXPECT_TRUE(root[1].isSeparator());
    EXPECT_EQ(root[2].text, "Title");
    // Both prefixes are stripped from the text, but a "-T" title stays enabled in the pop-up while
    // a "-G" group is disabled.
    EXPECT_TRUE(root[2].enabled);
    EXPECT_EQ(root[3].text, "Group");
    EXPECT_FALSE(root[3].enabled);
    EXPECT_EQ(root[4].text, "More");
    EXPECT_EQ(root[4].subMenuId, r.menus[1].id);
    EXPECT_EQ(root[5].text, "junk") << "no sub-menu left: the placeholder stays";
    EXPECT_EQ(root[5].subMenuId, 0);
    EXPECT_EQ(r.menus[1].items[0].text, "Inner");
    EXPECT_EQ(r.menus[1].items[1].subMenuId, r.menus[2].id);
    EXPECT_EQ(r.menus[2].items[0].text, "Deepest");
    // An item names its sub-menu by id alone, so two menus with one id could not be told apart.
    EXPECT_NE(r.menus[0].id, r.menus[1].id);
    EXPECT_NE(r.menus[1].id, r.menus[2].id);
    EXPECT_NE(r.menus[0].id, r.menus[2].id);
    EXPECT_EQ(t.menu->getMenuID(), r.menus[0].id);
    for (const plat::MenuContent& m : r.menus) EXPECT_EQ(m.title, "PopUp");
    EXPECT_TRUE(t.e.listener.calls.empty()) << "dismissed: nothing called";
    EXPECT_EQ(t.menu->getLastResult(), -1);
    EXPECT_EQ(t.e.frame()->getEditView(), nullptr);
}

TEST(COptionMenu, TheCurrentEntryIsCheckedWithCheckStyle) {
    // The casts give the list a single element type. Only kCheckStyle by itself marks the current
    // entry; together with kMultipleCheckStyle the marks come from checkEntry, which nothing here
    // calls.
    for (long style : {0L, long(kCheckStyle), long(kCheckStyle | kMultipleCheckStyle)}) {
        MenuEditor t(style, [](COptionMenu& m) {
            for (const char* t : {"a", "b", "c"}) m.addEntry(text(t));
            m.setCurrent(1);
        });
        const plat::MenuPopUpRecord r = t.popUp({});
        ASSERT_EQ(r.menus.size(), 1u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r.menus[0].items[i].checked, style == kCheckStyle && i == 1) << style;
    }
}

TEST(COptionMenu, Shortcuts) {
    // The part after the tab becomes the shortcut. Ctrl stands for the command key, which needs no
    // flag; without it kMenuNoCommandModifier is set. When Apple is named as well, Ctrl is the
    // real control key: "Apple+Ctrl+K" gives the control flag. A tab with nothing behind it gives
    // no key and no flags.
    struct Case {
        const char* entry;
        const char* shown;
        uint8_t key;
        int16_t glyph;
        uint8_t modifiers;
        std::u32string signs;
    } cases[] = {
        {"Copy\tCtrl+C", "Copy", 'C', 0, 0, U"\u2318C"},
        {"Undo\tCtrl+Shift+Z", "Undo", 'Z', 0, plat::kMenuShiftModifier, U"\u21E7\u2318Z"},
        {"Next\tRight", "Next", 0x65, plat::kMenuRightArrowGlyph, plat::kMenuNoCommandModifier, U"\u2192"},
        {"Quiet\tAlt+Q", "Quiet", 'Q', 0, plat::kMenuNoCommandModifier | plat::kMenuOptionModifier, U"\u2325Q"},
        {"Erase\tCtrl+Del", "Erase", 'l', 0, 0, U"\u2318L"},  // key names count only at the start
        {"Gone\tDel", "Gone", 0x17, 0, plat::kMenuNoCommandModifier, U"\u232B"},
        {"Up\tUp", "Up", 0x68, plat::kMenuUpArrowGlyph, plat::kMenuNoCommandModifier, U"\u2191"},
        {"Ctl\tApple+Ctrl+K", "Ctl", 'K', 0, plat::kMenuControlModifier, U"\u2303\u2318K"},
        {"Empty\t", "Empty", 0, 0, 0, U""},
        {"-GHead\tCtrl+H", "Head", 'H', 0, 0, U"\u2318H"},
    };
    MenuEditor t(0, [&](COptionMenu& m) {
        for (const Case& c : cases) m.addEntry(text(c.entry));
    });
    const plat::MenuPopUpRecord r = t.popUp({});
    // Stops the test on a wrong count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(r.menus[0].items.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const plat::MenuItem& item = r.menus[0].items[i];
        const Case& c = cases[i];
        EXPECT_EQ(item.text, c.shown) << c.entry;
        EXPECT_EQ(item.commandKey, c.key) << c.entry;
        EXPECT_EQ(item.keyGlyph, c.glyph) << c.entry;
        EXPECT_EQ(item.modifiers, c.modifiers) << c.entry;
        EXPECT_EQ(plat::shortcutText(item), c.signs) << c.entry;
    }
}

TEST(COptionMenu, PopsUpAtTheBottomLeftOrAboveTheScreenEdgeOrOverTheCurrentEntry) {
    // Makes a filler for n entries with the middle one current: 2 of 5, or 20 of 40.
    auto fill = [](int n) {
        return [n](COptionMenu& m) {
            for (int i = 0; i < n; ++i) m.addEntry(text(("entry " + std::to_string(i)).c_str()));
            m.setCurrent(n / 2);
        };
    };
    const plat::Point window{100, 80};  // the test host's window on the screen
    {
        MenuEditor t(0, fill(5));
        const plat::MenuPopUpRecord r = t.popUp({});
        // The menu's own corner (20, 44) moved by the window's place gives (120, 124) on the
        // screen.
        EXPECT_EQ(r.where, (plat::Point{window.h + 20, window.v + 44})) << "the bottom-left corner";
        EXPECT_EQ(r.popUpItem, 1);
    }
    {
        MenuEditor t(kPopupStyle, fill(5));
        EXPECT_EQ(t.popUp({}).where, (plat::Point{window.h + 20, window.v + 30})) << "the top-left corner";
    }
    {
        // Near the screen's bottom: the menu moves up so that it ends one item above it.
        MenuEditor t(0, fill(5));
        // Has to be set before the pop-up, which reads it for the placement; MenuScope puts the
        // usual bounds back.
        plat::setMainScreenBounds({0, 0, 800, window.v + 150});
        const plat::MenuPopUpRecord r = t.popUp({});
        // Measures a menu with the same number of items, so that the expected place does not
        // depend on fixed font metrics; the shorter texts change only the width. It is destroyed
        // before `t`, whose MenuScope expects no live menu.
        plat::Menu probe(1, "PopUp");
        for (int i = 0; i < 5; ++i) probe.appendItem("entry");
        const long height = plat::layoutMenu(probe).height;
        // One item's height, rounded up: a menu 82 high would give 86 / 5 = 17.
        const long item = (height + 4) / 5;
        EXPECT_EQ(r.where, (plat::Point{window.h + 20, int32_t(window.v + 150 - height - item)}));
        EXPECT_EQ(r.popUpItem, 1);
    }
    {
        // A menu taller than the screen: at the corner, with the entry after the current one there.
        MenuEditor t(0, fill(40));
        plat::setMainScreenBounds({0, 0, 800, 300});
        const plat::MenuPopUpRecord r = t.popUp({});
        EXPECT_EQ(r.where, (plat::Point{window.h + 20, window.v + 44}));
        // Entry 20 is current, which is item 21 when counted from 1; the entry after it is item
        // 22.
        EXPECT_EQ(r.popUpItem, 22);
    }
}

TEST(COptionMenu, AChoiceInASubMenuReachesTheSubMenuThenTheParentsListener) {
    COptionMenu* sub = nullptr;
    MenuEditor t(0, [&](COptionMenu& m) {
        // It has no listener of its own, so the call recorded below can only come through the
        // parent's.
        sub = new COptionMenu(kSize, nullptr, 99);
        for (const char* s : {"s0", "s1", "s2"}) sub->addEntry(text(s));
        m.addEntry(text("top"));
        m.addEntry(sub, text("Sub"));
        sub->forget();
    });
    // Second menu, third item: index 2 of `sub`, which is "s2".
    t.popUp({{1, 3}});
    // The listener saw the sub-menu (its tag) with its value already set to the chosen index.
    ASSERT_EQ(t.e.listener.calls.size(), 1u);
    EXPECT_EQ(t.e.listener.calls[0].tag, 99);
    EXPECT_FLOAT_EQ(t.e.listener.calls[0].value, 2.0f);
    EXPECT_TRUE(t.e.listener.calls[0].withContext);
    EXPECT_EQ(sub->getCurrent(), 2);
    EXPECT_EQ(t.menu->getLastItemMenu(), sub);
    // The index counts within the menu that getLastItemMenu names, here `sub`, so the two must be
    // read together.
    EXPECT_EQ(t.menu->getLastResult(), 2);
    EXPECT_EQ(t.menu->getCurrent(), 0) << "the parent's own entry stays";

    // A choice in the menu itself.
    t.e.listener.calls.clear();
    t.popUp({{0, 1}});
    ASSERT_EQ(t.e.listener.calls.size(), 1u);
    EXPECT_EQ(t.e.listener.calls[0].tag, kTag);
    EXPECT_EQ(t.menu->getLastItemMenu(), t.menu);
    EXPECT_EQ(t.menu->getLastResult(), 0);

    // Dismissed, or a disabled choice: no call, no menu left, the edit view clear.
    t.e.listener.calls.clear();
    // Items count from 1, so item 0 chooses nothing; the result and the menu of the previous
    // choice are cleared.
    t.popUp({{0, 0}});
    EXPECT_TRUE(t.e.listener.calls.empty());
    EXPECT_EQ(t.menu->getLastResult(), -1);
    EXPECT_EQ(t.menu->getLastItemMenu(), nullptr);
    EXPECT_EQ(t.e.frame()->getEditView(), nullptr);
    // A right click pops it up too; a middle click does not.
    t.popUp({{0, 1}});
    // Clears the record of the pop-up just made, which the middle click would otherwise seem to
    // have caused.
    plat::clearMenuPopUps();
    t.e.host().click(kOnMenu, {}, plat::kMiddleButton);
    plat::MenuPopUpRecord none;
    EXPECT_FALSE(plat::lastMenuPopUp(none));
    t.e.host().click(kOnMenu, {}, plat::kRightButton);
    EXPECT_TRUE(plat::lastMenuPopUp(none));
    EXPECT_EQ(t.menu->getLastMouseState(), kMouseRight);
}

// Looks at the window while the menu is up, then lets the script choose.
struct LookingBackend : plat::WindowBackend {
    // Called in the middle of the click, the one moment when the pressed state can be seen. It
    // then hands over to the scripted chooser, so that popUp() still finds its record. `look` must
    // be set before, as calling an empty std::function throws.
    int32_t popUpMenu(plat::Menu& menu, plat::Point where, int16_t popUpItem) override {
        seen = look();
        return plat::chooseFromMenuScript(menu, where, popUpItem);
    }
    std::function<uint32_t()> look;
    uint32_t seen = 0;
};

TEST(COptionMenu, ThePressedBackgroundShowsWhileTheMenuIsUp) {
    constexpr CColor kPressed{200, 60, 60, 0};
    constexpr CColor kNormal{40, 40, 80, 0};
    // Declared before the editor, so the bitmaps outlive the menu that draws them.
    controls::TestArtwork art;
    CBitmap* normal = art.solid(120, 14, kNormal);
    CBitmap* pressed = art.solid(120, 14, kPressed);
    MenuEditor t(
        0,
        [&](COptionMenu& m) {
            m.addEntry(text("one"));
            m.setBackground(normal);
        },
        pressed);
    t.e.host().idle();
    EXPECT_EQ(t.e.pixel(21, 31), pixelOf(kNormal));
    LookingBackend backend;
    backend.look = [&] { return t.e.pixel(21, 31); };
    plat::setWindowBackend(&backend);
    t.e.clock.set(5000000);  // past the editor's next idle: the pop-up's idle pass redraws
    t.popUp({});
    // The platform holds a plain pointer to the local `backend`, so it has to be taken back before
    // the test ends.
    plat::setWindowBackend(nullptr);
    EXPECT_EQ(backend.seen, pixelOf(kPressed)) << "drawn at the click";
    EXPECT_TRUE(t.e.listener.calls.empty());
    EXPECT_EQ(t.e.pixel(21, 31), pixelOf(kNormal)) << "redrawn when the menu is gone";
    EXPECT_FALSE(t.menu->isDirty());
    // The second reference is the one the menu took.
    EXPECT_EQ(pressed->getNbReference(), 2) << "remembered by the menu";
}

TEST(COptionMenu, AListenerMayRemoveTheMenu) {
    MenuScope scope;
    // Removes the menu from within its own call, while the click is still being handled. After the
    // listener returns, the menu's code must not touch its members any more.
    controls::RemovingListener removing;
    ControlFixture e([&](CFrame* f) {
        auto* m = new COptionMenu(kSize, &removing, 1);
        m->addEntry(text("a"));
        f->addView(m);
    });
    plat::setMenuScript({{0, 1}});
    e.host().click(kOnMenu);
    EXPECT_EQ(removing.calls, 1);
    EXPECT_EQ(e.frame()->getNbViews(), 0);
}

TEST(COptionMenu, WithoutEntriesNothingPopsUp) {
    MenuEditor t(0, [](COptionMenu&) {});
    // popUp() cannot be used here because it expects a record, so the clearing and the click are
    // done by hand.
    plat::clearMenuPopUps();
    t.e.host().click(kOnMenu);
    plat::MenuPopUpRecord r;
    EXPECT_FALSE(plat::lastMenuPopUp(r));
    EXPECT_EQ(t.e.frame()->getEditView(), nullptr);
}

}  // namespace

// Pop-up menus: ids, the menu list, the headless chooser and its record, placement on the screen, the shortcut
// signs and the picture of a menu.
#include "platform/menu.h"

#include "platform/menu_drawing.h"
#include "platform/port.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using plat::Menu;

struct MenuTest : ::testing::Test {
    // Runs after the test's own menus are gone, so a menu left in the list or still alive fails
    // the test that left it. Script and record are cleared here because they would otherwise carry
    // over into the next test.
    ~MenuTest() override {
        plat::setMenuScript({});
        plat::clearMenuPopUps();
        EXPECT_EQ(plat::menuListSize(), 0u);
        EXPECT_EQ(plat::liveMenuCount(), 0u);
    }
};

TEST_F(MenuTest, IdsAreUniqueAmongLiveMenusAndNeverZero) {
    std::vector<std::unique_ptr<Menu>> menus;
    std::set<int16_t> ids;
    // An int16_t ends at 32767, so 40000 rounds force the counter round once.
    for (int i = 0; i < 40000; ++i) {  // past the largest id: the counter wraps, skipping the ids alive
        const int16_t id = plat::uniqueMenuId();
        ASSERT_GT(id, 0);
        // Only the first 100 ids get a menu that stays alive. The later ones are never bound to a
        // menu, so they may come up again; they just must not hit one of those 100.
        if (i < 100) {
            EXPECT_TRUE(ids.insert(id).second) << id;
            menus.push_back(std::make_unique<Menu>(id, "PopUp"));
        } else {
            EXPECT_EQ(ids.count(id), 0u) << "id " << id << " of a live menu handed out again";
        }
    }
}

TEST_F(MenuTest, TreeIsDepthFirstThroughTheMenuListAndStopsAtLoops) {
    Menu root(1, "PopUp"), a(2, "PopUp"), b(3, "PopUp"), orphan(4, "PopUp");
    root.appendItem("A");
    // appendItem returns the number of the new item, which the setters then take. The sub-menu is
    // named by its id and looked up through the menu list.
    root.setItemHierarchicalMenu(root.appendItem("to a"), 2);
    root.setItemHierarchicalMenu(root.appendItem("to orphan"), 4);  // never inserted: not shown
    a.setItemHierarchicalMenu(a.appendItem("to b"), 3);
    b.setItemHierarchicalMenu(b.appendItem("back to a"), 2);  // a loop
    root.setItemHierarchicalMenu(root.appendItem("to b"), 3);
    for (Menu* m : {&root, &a, &b}) plat::insertMenu(m, plat::kInsertHierarchicalMenu);
    plat::insertMenu(&a, plat::kInsertHierarchicalMenu);  // twice: once in the list
    EXPECT_EQ(plat::menuListSize(), 3u);

    std::vector<int16_t> ids;
    for (const Menu* m : plat::menuTree(root)) ids.push_back(m->id());
    // Root leads to a and a to b, where the way back to a is cut; the orphan is skipped; then
    // root's last item leads to b and on to a, where the way back to b is cut. A menu is left out
    // only if it is already on the path down to it, so it can appear twice in the tree.
    EXPECT_EQ(ids, (std::vector<int16_t>{1, 2, 3, 3, 2})) << "b and a again under root's last item";

    // The list must be empty again before the fixture's final check.
    for (int16_t id : {1, 2, 3}) plat::deleteMenu(id);
    EXPECT_EQ(plat::menuInList(2), nullptr);
}

// Root: "One", separator, disabled "Two", "Sub" with a sub-menu holding "Deep" (disabled "Off").
struct Chooser : MenuTest {
    Chooser() : root(10, "PopUp"), sub(11, "PopUp") {
        root.appendItem("One");
        root.appendItem("-");
        root.enableItem(root.appendItem("Two"), false);
        // The link is only an id, so it can be set before the sub-menu is in the list.
        root.setItemHierarchicalMenu(root.appendItem("Sub"), 11);
        sub.appendItem("Deep");
        sub.enableItem(sub.appendItem("Off"), false);
        plat::insertMenu(&root, plat::kInsertHierarchicalMenu);
        plat::insertMenu(&sub, plat::kInsertHierarchicalMenu);
    }
    // This body runs before the two menus are destroyed and before the base destructor checks the
    // counts, so the list never keeps an entry for a menu that has ended.
    ~Chooser() override {
        plat::deleteMenu(10);
        plat::deleteMenu(11);
    }
    Menu root;
    Menu sub;
};

TEST_F(Chooser, ScriptAnswersEachPopUpAndChoosesOnlyWhatAClickCould) {
    // The menu in a choice is its position in the depth-first tree, with 0 for the root, while the
    // item counts from 1. The answer packs the menu's id into the upper 16 bits and the item into
    // the lower: id 10, item 1 gives 655361.
    struct Case {
        plat::MenuChoice choice;
        int32_t answer;
    } cases[] = {
        {{0, 1}, (10 << 16) | 1},  // "One"
        {{0, 2}, 0},               // the separator
        {{0, 3}, 0},               // disabled
        {{0, 4}, 0},               // the item that holds the sub-menu
        {{0, 5}, 0},               // beyond the items
        {{1, 1}, (11 << 16) | 1},  // "Deep" in the sub-menu
        {{1, 2}, 0},               // disabled in the sub-menu
        {{2, 1}, 0},               // no third menu
        {{0, 0}, 0},               // dismissed
    };
    std::vector<plat::MenuChoice> script;
    for (const Case& c : cases) script.push_back(c.choice);
    plat::setMenuScript(script);
    // Each pop-up uses up one script entry, even when its answer is 0, so the calls have to follow
    // the order of the cases.
    for (const Case& c : cases) {
        EXPECT_EQ(plat::popUpMenuSelect(&root, {100, 200}, 1), c.answer)
            << "menu " << c.choice.menu << " item " << c.choice.item;
    }
    EXPECT_EQ(plat::menuScriptRemaining(), 0u);
    EXPECT_EQ(plat::popUpMenuSelect(&root, {100, 200}, 1), 0) << "a pop-up after the script is dismissed";
}

TEST_F(Chooser, RecordShowsTheTreeAsItWasWhereItWasAskedAndTheAnswer) {
    plat::MenuPopUpRecord record;
    // The fixture clears the record after each test, so none is left here from an earlier one.
    EXPECT_FALSE(plat::lastMenuPopUp(record));
    plat::setMenuScript({{1, 1}});
    // Set before the pop-up so that the record must contain the check mark.
    root.checkItem(1, true);
    plat::popUpMenuSelect(&root, {100, 200}, 2);
    ASSERT_TRUE(plat::lastMenuPopUp(record));
    ASSERT_EQ(record.menus.size(), 2u);
    EXPECT_EQ(record.menus[0].id, 10);
    EXPECT_EQ(record.menus[1].id, 11);
    EXPECT_EQ(record.menus[0].items, root.items());
    EXPECT_TRUE(record.menus[0].items[0].checked);
    EXPECT_EQ(record.menus[1].items[0].text, "Deep");
    EXPECT_EQ(record.where, (plat::Point{100, 200}));
    EXPECT_EQ(record.popUpItem, 2);
    EXPECT_EQ(record.answer, (11 << 16) | 1);
    // Item 2 lies at the point asked for.
    const plat::MenuLayout layout = plat::layoutMenu(root);
    // Layout entries count from 0, so entry 1 is item 2. The menu's top is moved up by that row's
    // offset to bring the row to the asked height.
    EXPECT_EQ(record.bounds.top + layout.items[1].top, 200);
    EXPECT_EQ(record.bounds.left, 100);
    plat::clearMenuPopUps();
    EXPECT_FALSE(plat::lastMenuPopUp(record));
}

TEST_F(MenuTest, PopUpBoundsKeepTheMenuOnTheScreen) {
    plat::MenuLayout layout;
    layout.width = 100;
    layout.height = 60;
    // Rows as left, top, right, bottom. The first starts 4 below the menu's top, so aligning item
    // 1 differs from aligning the menu itself.
    layout.items = {{0, 4, 100, 23}, {0, 23, 100, 42}, {0, 42, 100, 56}};
    const plat::Rect screen{0, 0, 800, 600};
    struct Case {
        plat::Point where;
        int16_t item;
        plat::Rect bounds;
    } cases[] = {
        {{50, 100}, 1, {50, 96, 150, 156}},   {{50, 100}, 3, {50, 58, 150, 118}},
        {{50, 100}, 0, {50, 100, 150, 160}},   // no such item: the top at the point
        {{750, 100}, 1, {700, 96, 800, 156}},  // too far right
        {{-20, 100}, 1, {0, 96, 100, 156}},   {{50, 580}, 1, {50, 540, 150, 600}},  // too low
        {{50, 10}, 3, {50, 0, 150, 60}},                                            // too high
    };
    // The top is the point less the item's offset, then moved onto the screen. Item 3 at 100 gives
    // 100 - 42 = 58; item 1 at 580 gives 576, whose bottom 636 passes 600, so the top becomes 540;
    // item 3 at 10 gives -32, which becomes 0.
    for (const Case& c : cases) {
        EXPECT_EQ(plat::popUpBounds(layout, c.where, c.item, screen), c.bounds) << c.where.h << "," << c.where.v;
    }
    EXPECT_EQ(plat::mainScreenBounds(), plat::kHeadlessScreen);
}

TEST_F(MenuTest, ShortcutSigns) {
    auto item = [](uint8_t key, int16_t glyph, uint8_t modifiers) {
        plat::MenuItem i;
        i.commandKey = key;
        i.keyGlyph = glyph;
        i.modifiers = modifiers;
        return i;
    };
    // Letters are shown in upper case, and a glyph takes the place of the key, so 0x65 shows an
    // arrow and not an E. The signs come in the order Control, Option, Shift, Command, with
    // Command present unless its modifier bit switches it off.
    struct Case {
        plat::MenuItem item;
        std::u32string shown;
    } cases[] = {
        {item('c', 0, 0), U"\u2318C"},
        {item('Z', 0, plat::kMenuShiftModifier), U"\u21E7\u2318Z"},
        {item(0x65, plat::kMenuRightArrowGlyph, plat::kMenuNoCommandModifier), U"\u2192"},
        {item('Q', 0, plat::kMenuOptionModifier | plat::kMenuNoCommandModifier), U"\u2325Q"},
        {item(0x17, 0, 0), U"\u2318\u232B"},
        {item('x', 0, plat::kMenuControlModifier | plat::kMenuOptionModifier | plat::kMenuShiftModifier),
         U"\u2303\u2325\u21E7\u2318X"},
        {item(0, 0, plat::kMenuNoCommandModifier), U""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::shortcutText(c.item), c.shown);
}

TEST_F(MenuTest, Picture) {
    Menu menu(20, "PopUp");
    menu.checkItem(menu.appendItem("Stereo"), true);
    menu.appendItem("Surround");
    menu.appendItem("-");
    menu.enableItem(menu.appendItem("Group"), false);
    const int32_t copy = menu.appendItem("Copy");
    menu.setItemCommandKey(copy, 'C');
    const int32_t next = menu.appendItem("Next");
    menu.setItemCommandKey(next, 0x65);
    menu.setItemKeyGlyph(next, plat::kMenuRightArrowGlyph);
    menu.setItemModifiers(next, plat::kMenuNoCommandModifier);
    menu.setItemHierarchicalMenu(menu.appendItem("More"), 21);

    const plat::MenuLayout layout = plat::layoutMenu(menu);
    ASSERT_EQ(layout.items.size(), 7u);
    const int32_t row = layout.items[0].height();
    EXPECT_LT(layout.items[2].height(), row) << "a separator is narrower than an item";
    // Rows touch without gaps, so no point between two items can miss both.
    for (size_t i = 1; i < layout.items.size(); ++i) EXPECT_EQ(layout.items[i].top, layout.items[i - 1].bottom);
    // Item numbers start at 1, so the row at index 4 is item 5; 0 means no item, as above the
    // first row or at the right edge, which is already outside.
    EXPECT_EQ(plat::menuItemAt(layout, {5, layout.items[4].top}), 5);
    EXPECT_EQ(plat::menuItemAt(layout, {5, 0}), 0);
    EXPECT_EQ(plat::menuItemAt(layout, {layout.width, layout.items[4].top}), 0);

    // Leaves 10 pixels on each side, so that drawing outside the menu would show.
    plat::Port port(layout.width + 20, layout.height + 20);
    const plat::Point origin{10, 10};
    plat::drawMenu(port, menu, layout, origin, 2);
    ossra::test::write_snapshot(port, "menu_popup");

    // The highlighted row is filled edge to edge inside the border; the others keep the panel.
    const plat::Rect lit = layout.items[1].offset(origin.h, origin.v);
    // Sampled 2 pixels in and 1 down, to stay clear of the border and of the item's text.
    const uint32_t highlight = port.pixel(lit.left + 2, lit.top + 1);
    // Taken from the first row, which is not highlighted; this colour is also the background
    // against which ink is measured below.
    const uint32_t panel = port.pixel(lit.left + 2, layout.items[0].top + origin.v + 1);
    EXPECT_NE(highlight, panel);
    EXPECT_EQ(port.pixel(lit.right - 2, lit.bottom - 1), highlight);
    EXPECT_EQ(port.pixel(origin.h, origin.v + 5), port.pixel(origin.h + layout.width - 1, origin.v + 5)) << "border";
    EXPECT_EQ(port.pixel(origin.h - 1, origin.v), ossra::test::kWhitePixel) << "nothing outside the menu";
    // Each item's text starts in the same column; the check mark only in the first row; the disabled text lighter.
    auto inkIn = [&](size_t item, int32_t from, int32_t to) {
        const plat::Rect r = layout.items[item].offset(origin.h, origin.v);
        // Bounds of the pixels in the given columns of one row that differ from the panel colour;
        // the columns count from the menu's left edge.
        return ossra::test::ink_bounds(port, {r.left + from, r.top, r.left + to, r.bottom}, panel);
    };
    // Columns 1 to 20 hold the check mark; starting at 1 keeps the border from counting as ink.
    EXPECT_FALSE(inkIn(0, 1, 20).isEmpty());
    EXPECT_TRUE(inkIn(3, 1, 20).isEmpty());
    // Compares a checked item with an unchecked one, so the mark must not push the text to the
    // right.
    EXPECT_EQ(inkIn(0, 20, layout.width / 2).left, inkIn(4, 20, layout.width / 2).left);
    const plat::Rect group = inkIn(3, 20, layout.width);
    ASSERT_FALSE(group.isEmpty());
    uint32_t darkest = 0xFFFFFFFF;
    for (int32_t v = group.top; v < group.bottom; ++v)
        for (int32_t h = group.left; h < group.right; ++h) darkest = std::min(darkest, port.pixel(h, v));
    // The smallest packed value also has the smallest top byte, so this one comparison covers
    // every pixel of the text.
    EXPECT_GT(darkest >> 24, 0x60u) << "disabled text is grey";
    // Shortcut and sub-menu arrow at the right.
    EXPECT_GT(inkIn(4, layout.width / 2, layout.width).right, layout.width / 2 + origin.h);
    // The range stops 2 pixels short of the edge, so the border cannot pass for the arrow.
    EXPECT_FALSE(inkIn(6, layout.width - 16, layout.width - 2).isEmpty());
}

}  // namespace

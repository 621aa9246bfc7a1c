// The single-line text-edit object: editing keys, typed Unicode kept as Mac OS Roman, click to caret by the
// measured widths, drawing (back colour, justification, caret, inverted selection, scrolling) and focus.
#include "platform/text_edit.h"

#include "platform/cursor.h"
#include "platform/events.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using plat::TextEdit;

// Smaller than the fixture's 140 by 40 window, which leaves a margin of ten pixels on each side
// where stray drawing would show.
constexpr plat::Rect kFrame{10, 10, 130, 30};
// Each 16-bit channel repeats one byte, so it reduces exactly to the 8-bit pixel constants below:
// 0x3030 becomes 0x30. Change a colour and its pixel constant together.
constexpr plat::RGBColor kBack{0x2020, 0x3030, 0x4040};
constexpr plat::RGBColor kInk{0xFFFF, 0xE0E0, 0x4040};
constexpr uint32_t kBackPixel = 0x203040FF;
constexpr uint32_t kInkPixel = 0xFFE040FF;

// Owns the window for one test. The text objects are locals of the test bodies, so they are gone
// before the destructor releases the window they were created in.
struct Edit : ::testing::Test {
    Edit() : window(plat::Window::create(plat::Window::kDocumentWindowClass, 0, {0, 0, 140, 40})) {}
    ~Edit() override { window->release(); }

    std::unique_ptr<TextEdit> make(const char* text, plat::Rect frame = kFrame) {
        std::unique_ptr<TextEdit> e(TextEdit::create(window, frame));
        e->setText(text);
        e->setBackground(kBack);
        e->setTypeAttributes(plat::fontFamilyNumber("Lucida Grand"), 12, kInk);
        return e;
    }
    // Repeats the family and size that make() sets, so widths measured with it match the object's
    // own. The two must be changed together.
    plat::DrawingState font() const {
        plat::DrawingState s;
        s.textFont = plat::fontFamilyNumber("Lucida Grand");
        s.textSize = 12;
        return s;
    }
    plat::Window* window;
};

// Selection after the setup as "start,end"; keys as Unicode characters (virtual keys as negative numbers).
TEST_F(Edit, KeysEditTheTextAndTheSelection) {
    struct Case {
        const char* text;
        size_t selStart, selEnd;
        // Control characters stand for the editing keys: 0x08 backspace, 0x7F delete, 0x1C left,
        // 0x1D right, 0x01 home and 0x04 end. For example, 0x01 then X on "abcd" moves the caret
        // to 0, inserts there and leaves "Xabcd" with the caret at 1.
        std::u32string keys;
        uint32_t modifiers;
        std::string after;
        // Expected as both ends of the selection, since each case must finish with a collapsed
        // one.
        size_t caret;
        const char* what;
    } cases[] = {
        {"0.50", 0, 4, U"12.5", 0, "12.5", 4, "typing replaces the selection"},
        {"abc", 3, 3, U"\b\b", 0, "a", 1, "backspace before the caret"},
        {"abc", 0, 0, U"\b", 0, "abc", 0, "backspace at the start"},
        {"abc", 1, 1, U"\x7F", 0, "ac", 1, "delete after the caret"},
        {"abc", 3, 3, U"\x7F", 0, "abc", 3, "delete at the end"},
        {"abcd", 1, 3, U"\b", 0, "ad", 1, "backspace removes the selection"},
        {"abcd", 1, 3, U"\x7F", 0, "ad", 1, "delete removes the selection"},
        {"abcd", 1, 3, U"\x1C", 0, "abcd", 1, "left collapses to the start"},
        {"abcd", 1, 3, U"\x1D", 0, "abcd", 3, "right collapses to the end"},
        {"abcd", 2, 2, U"\x1C\x1C\x1C", 0, "abcd", 0, "left stops at the start"},
        {"abcd", 2, 2, U"\x1D\x1D\x1D", 0, "abcd", 4, "right stops at the end"},
        {"abcd", 2, 2, U"\x01X", 0, "Xabcd", 1, "home"},
        {"abcd", 1, 1, U"\x04X", 0, "abcdX", 5, "end"},
        {"", 0, 0, U"d\u00E9j\u00E0 \u20AC", 0, "d\x8Ej\x88 \xDB", 6, "Unicode kept as Mac OS Roman"},
        {"ab", 2, 2, U"\u4E2D\u0007\t", 0, "ab", 2, "characters the set lacks, and control codes, are not taken"},
        {"ab", 2, 2, U"c", plat::kModifierCommand, "ab", 2, "command keys are not typed"},
        {"ab", 2, 2, U"C", plat::kModifierShift, "abC", 3, "shift types"},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no text or selection carries over from the one before.
        auto e = make(c.text);
        e->setSelection(c.selStart, c.selEnd);
        for (char32_t k : c.keys) e->key(k, 0, c.modifiers);
        EXPECT_EQ(e->text(), c.after) << c.what;
        EXPECT_EQ(e->selectionStart(), c.caret) << c.what;
        EXPECT_EQ(e->selectionEnd(), c.caret) << c.what;
    }
    // The arrows also come as virtual keys.
    auto e = make("abc");
    // Character 0 leaves the virtual key to decide. No selection is set here, so reaching 2 also
    // shows that setText leaves the caret at the end, 3.
    e->key(0, plat::kVirtualKeyLeft);
    EXPECT_EQ(e->selectionEnd(), 2u);
    e->key(0, plat::kVirtualKeyRight);
    EXPECT_EQ(e->selectionEnd(), 3u);
    // The result tells whether the object took the key: with the option modifier it refuses, and
    // the same key without it is accepted.
    EXPECT_FALSE(e->key(U'x', 0, plat::kModifierOption));
    EXPECT_TRUE(e->key(U'x'));
}

TEST_F(Edit, SelectAllAndTheLimit) {
    auto e = make("level");
    e->selectAll();
    EXPECT_EQ(e->selectionStart(), 0u);
    EXPECT_EQ(e->selectionEnd(), 5u);
    // Text that is too long is cut to the limit rather than refused.
    e->setText(std::string(TextEdit::kMaxTextBytes + 10, 'x'));
    EXPECT_EQ(e->text().size(), TextEdit::kMaxTextBytes);
    // A full text still reports the key as taken, although the character is dropped.
    EXPECT_TRUE(e->key(U'y'));
    EXPECT_EQ(e->text().size(), TextEdit::kMaxTextBytes) << "a full text takes no more";
}

TEST_F(Edit, ClickPutsTheCaretAtTheNearestBoundaryByMeasuredWidth) {
    auto e = make("Wide iii");
    const plat::Point origin = e->textOrigin();
    EXPECT_EQ(origin.h, kFrame.left);
    // Boundary k lies at the width of the first k characters. Mixing wide and narrow letters makes
    // a caret computed from an average width land wrong. The loop runs to 8 to include the end of
    // the text.
    for (size_t k = 0; k <= 8; ++k) {
        const int32_t at = origin.h + plat::textWidth(font(), std::string_view("Wide iii").substr(0, k));
        ASSERT_TRUE(e->click({at, 20}));
        EXPECT_EQ(e->selectionEnd(), k) << "on boundary " << k;
    }
    // Left of the middle of "W" stays before it, right of it goes after it.
    const int32_t w = plat::textWidth(font(), "W");
    // One pixel either side of half the letter's width decides between boundary 0 and boundary 1;
    // the exact middle is left untested because w / 2 rounds down.
    e->click({origin.h + w / 2 - 1, 20});
    EXPECT_EQ(e->selectionEnd(), 0u);
    e->click({origin.h + w / 2 + 1, 20});
    EXPECT_EQ(e->selectionEnd(), 1u);
    // The frame's right edge is exclusive: 129 is the last column that takes a click, and 130 is
    // already outside.
    e->click({kFrame.right - 1, 20});
    EXPECT_EQ(e->selectionEnd(), 8u) << "beyond the text: the end";
    EXPECT_FALSE(e->click({kFrame.right, 20})) << "outside the frame";
    EXPECT_FALSE(e->click({20, kFrame.top - 1}));
}

TEST_F(Edit, DrawsBackColourJustifiedTextCaretAndSelection) {
    plat::Port& port = window->port();
    auto inkOf = [&] { return ossra::test::ink_bounds(port, kFrame, kBackPixel); };
    const int32_t width = plat::textWidth(font(), "0.50");

    struct Case {
        TextEdit::Justification justification;
        // Where the text should begin. With a width of 24, for example, the three cases give 10,
        // 58 and 106.
        int32_t start;
    } cases[] = {
        {TextEdit::kFlushLeft, kFrame.left},
        {TextEdit::kCentered, (kFrame.left + kFrame.right - width) / 2},
        {TextEdit::kFlushRight, kFrame.right - width},
    };
    for (const Case& c : cases) {
        auto e = make("0.50");
        e->setJustification(c.justification);
        e->draw();
        EXPECT_EQ(port.pixel(kFrame.left, kFrame.top), kBackPixel);
        EXPECT_EQ(port.pixel(kFrame.right - 1, kFrame.bottom - 1), kBackPixel);
        EXPECT_EQ(port.pixel(kFrame.right, kFrame.bottom), ossra::test::kWhitePixel) << "nothing outside the frame";
        const plat::Rect ink = inkOf();
        // A glyph's ink need not begin exactly at its origin, so up to two pixels of space are
        // allowed on the left and one pixel of overhang on the right.
        EXPECT_GE(ink.left, c.start);
        EXPECT_LE(ink.left, c.start + 2) << "justification " << int(c.justification);
        EXPECT_LE(ink.right, c.start + width + 1);
        // Vertically centred: the font's ascent and descent around the baseline, inside the frame.
        const plat::FontMetrics m = plat::fontMetrics(font());
        // The spare height is split around the font, with an odd pixel going above. With an ascent
        // of 12 and a descent of 3, the 20-pixel frame has 5 to spare: 5 / 2 is 2, and the
        // baseline is 30 - 3 - 2 = 25.
        EXPECT_EQ(e->textOrigin().v, kFrame.bottom - m.descent - (kFrame.height() - m.ascent - m.descent) / 2);
    }

    // Caret: only when active with the window's focus, one column after the text.
    auto e = make("0.50");
    // Drawn before activation to get the extent of the text without a caret, for comparison below.
    e->draw();
    const plat::Rect plain = inkOf();
    e->activate(true);
    e->focus(true);
    e->draw();
    const plat::Rect withCaret = inkOf();
    // The caret fills column left + width, and the right edge of the ink bounds is exclusive,
    // hence the extra 1.
    EXPECT_EQ(withCaret.right, kFrame.left + width + 1);
    EXPECT_EQ(port.pixel(kFrame.left + width, e->textOrigin().v - 2), kInkPixel);
    EXPECT_LT(plain.right, withCaret.right);
    ossra::test::write_snapshot(port, "text_edit_caret");

    // Selection inverted: the ink colour behind the selected characters.
    e->selectAll();
    e->draw();
    ossra::test::write_snapshot(port, "text_edit_selected");
    const plat::Point origin = e->textOrigin();
    EXPECT_EQ(port.pixel(origin.h, origin.v - 1), kInkPixel);
    // Sampled one row below the baseline, where these digits have no ink, so the colour must come
    // from the selection.
    EXPECT_EQ(port.pixel(origin.h + width - 1, origin.v + 1), kInkPixel);
    // Column width itself is skipped because the caret can stand there; one further must show
    // plain background.
    EXPECT_EQ(port.pixel(origin.h + width + 1, origin.v - 1), kBackPixel);
    e->activate(false);
    e->draw();
    EXPECT_EQ(port.pixel(origin.h, origin.v - 1), kBackPixel) << "an inactive object shows no selection";
}

TEST_F(Edit, LongTextScrollsToKeepTheCaretInside) {
    plat::Port& port = window->port();
    const plat::Rect narrow{10, 10, 50, 30};
    auto e = make("", narrow);
    e->activate(true);
    e->focus(true);
    // Thirty digits cannot fit in 40 pixels. The test never calls draw(), so the pixel checks
    // below also need key() to repaint after each change.
    for (int i = 0; i < 30; ++i) e->key(U'0' + i % 10);
    EXPECT_LT(e->textOrigin().h, narrow.left) << "scrolled";
    // The caret is the last column of the frame.
    const int32_t caretV = e->textOrigin().v - 2;
    // The caret needs a column of its own after the text, so scrolling must leave room for it: it
    // stands at 49, just inside the exclusive edge at 50.
    EXPECT_EQ(port.pixel(narrow.right - 1, caretV), kInkPixel);
    e->key(1);  // home
    EXPECT_EQ(e->textOrigin().h, narrow.left);
    EXPECT_EQ(port.pixel(narrow.left, caretV), kInkPixel);
}

TEST_F(Edit, FocusAndTheUserFocusWindow) {
    auto a = make("a");
    auto b = make("b");
    EXPECT_EQ(plat::keyboardFocus(window), nullptr);
    // With nothing focused, advancing starts at the object created first, then follows creation
    // order and wraps round.
    plat::advanceKeyboardFocus(window);
    EXPECT_EQ(plat::keyboardFocus(window), a.get());
    plat::advanceKeyboardFocus(window);
    EXPECT_EQ(plat::keyboardFocus(window), b.get());
    plat::advanceKeyboardFocus(window);
    EXPECT_EQ(plat::keyboardFocus(window), a.get()) << "round again";
    b->focus(true);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(a->hasFocus());
    a->focus(false);
    EXPECT_TRUE(b->hasFocus()) << "unfocusing one without the focus changes nothing";
    plat::clearKeyboardFocus(window);
    EXPECT_EQ(plat::keyboardFocus(window), nullptr);
    a->focus(true);
    // Deleted while it holds the focus; the window must forget it, or keyboardFocus would return a
    // dangling pointer.
    a.reset();
    EXPECT_EQ(plat::keyboardFocus(window), nullptr) << "a deleted object leaves no focus behind";

    plat::Window* other = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {0, 0, 10, 10});
    plat::setUserFocusWindow(other);
    EXPECT_EQ(plat::userFocusWindow(), other);
    other->release();
    EXPECT_EQ(plat::userFocusWindow(), nullptr) << "an ended window is no focus";

    EXPECT_EQ(TextEdit::create(nullptr, kFrame), nullptr);
    // Inside the frame the cursor becomes an I-beam; the second call, outside it, must put the
    // arrow back.
    b->adjustCursor({20, 20});
    EXPECT_EQ(plat::currentCursor(), plat::kIBeamCursor);
    b->adjustCursor({0, 0});
    EXPECT_EQ(plat::currentCursor(), plat::kArrowCursor);
}

TEST(DoubleClickTime, MillisecondsDefaultingTo500) {
    EXPECT_EQ(plat::doubleClickTime(), 500u);
    plat::setDoubleClickTime(180);
    EXPECT_EQ(plat::doubleClickTime(), 180u);
    // The setting is shared by the whole process, so it is put back for tests that expect the
    // default.
    plat::setDoubleClickTime(plat::kDefaultDoubleClickTime);
}

}  // namespace

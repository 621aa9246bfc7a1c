// The number field: its text and its mapped value both ways, numbers read without the locale, drag steps, and
// which clicks start typing.
#include "pluginlib/CNumberEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui_effect/GuiEditorFixture.h"
#include "hyx/CFrame.h"
#include "pluginlib/PluginLibGui.h"

namespace {

using ossra::test::GuiHost;

// A converter receives a bare pointer and no length, so the buffer size has to be written here as
// a constant.
void twoDecimals(float value, char* text) { PluginLib::writeNumber(value, 0, 2, text, 256); }
// Ignores the value and writes 100 characters plus the terminator. The test that installs it
// expects kFieldCharacters of them back, which shows that the field cuts long text.
void longText(float, char* text) { std::memset(text, 'n', 100), text[100] = 0; }

// The zeroed array makes the result an empty string when getText writes nothing, which the check
// for a field without a conversion relies on.
std::string textOf(CNumberEdit& edit) {
    char text[256] = {};
    edit.getText(text);
    return text;
}

struct Listener : CControlListener {
    void valueChanged(CDrawContext*, CControl*) override { ++calls; }
    int calls = 0;
};

TEST(CNumberEdit, TextAndMappedValueBothWays) {
    struct Case {
        float min, max;
        const char* text;
        float mapped, native;
    };
    // The mapped value is (number - min) / (max - min). For "-6 dB" in -60..12 that is 54 / 72 =
    // 0.75, with the unit after the number ignored. Equal ends would divide by zero, so they are
    // expected to give 0 and the native value of that one end.
    const Case cases[] = {
        {20, 120, "150", 1.0f, 120},                                 // clamped to the maximum
        {20, 120, "70", 0.5f, 70},     {0, 10, "3,5", 0.35f, 3.5f},  // a decimal comma
        {0, 10, "3.5", 0.35f, 3.5f},   {5, 10, "abc", 0.0f, 5},      // no number: 0, then the minimum
        {-60, 12, "-6 dB", 0.75f, -6}, {7, 7, "7", 0.0f, 7},         // equal ends map to 0
        {7, 7, "9", 0.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes in before the range is set, so the value read below must follow the range
        // as it stands now, not the one at construction.
        CNumberEdit edit(CRect(0, 0, 40, 14), nullptr, 0, c.text, nullptr, 0);
        edit.setMin(c.min);
        edit.setMax(c.max);
        EXPECT_NEAR(edit.getValue(), c.mapped, 1e-6);
        EXPECT_NEAR(edit.getValueMapped(), c.native, 1e-6);
    }

    CNumberEdit edit(CRect(0, 0, 40, 14), nullptr, 0, nullptr, nullptr, 0);
    edit.setMin(20);
    edit.setMax(120);
    edit.setValue(0.5f);
    EXPECT_EQ(textOf(edit), "") << "no conversion: no text";
    edit.setStringConvert(twoDecimals);
    // The same value is set again because the converter was not there the first time and the text
    // is still empty.
    edit.setValue(0.5f);
    EXPECT_EQ(textOf(edit), "70.00");
    EXPECT_EQ(edit.getValueMapped(), 70);
    // Unclamped, 1.5 would be 20 + 1.5 * 100 = 170; the text shows that the value stops at the
    // maximum.
    edit.setValue(1.5f);
    EXPECT_EQ(textOf(edit), "120.00") << "within the range";
    edit.setValueMapped(-3);
    EXPECT_EQ(textOf(edit), "20.00");
    edit.setStringConvert(longText);
    edit.setValue(0);
    EXPECT_EQ(textOf(edit), std::string(CNumberEdit::kFieldCharacters, 'n'));

    // This has to be a writable array, since textToValue changes the comma inside the caller's
    // buffer.
    char in[] = "1,25";
    EXPECT_EQ(CNumberEdit::textToValue(in), 1.25f);
    EXPECT_STREQ(in, "1.25") << "the comma turned into a point in place";
}

TEST(CNumberEdit, FontSizesPickTheFontOfThatStandardSize) {
    CNumberEdit edit(CRect(0, 0, 40, 14), nullptr, 0, nullptr, nullptr, 0);
    struct Step {
        int size;
        int storedSize;
        CFont font;
    };
    const Step steps[] = {
        {0, 10, 4},   // the stored size (10 at first) selects
        {12, 12, 0},  // the first font of 12 points, not 3 or 7
        {9, 9, 5},    // 5 before 6
        {11, 11, 5},  // no font of 11 points: the font stays
        {0, 11, 5},  {-4, 11, 5}, {18, 18, 1},
    };
    // The steps run on one field and build on each other. A size of 0 or below keeps the stored
    // size, so the row after 11 still reports 11 and font 5.
    for (const Step& s : steps) {
        edit.setFontSize(s.size);
        EXPECT_EQ(edit.getFontSize(), s.storedSize) << s.size;
        EXPECT_EQ(edit.getFont(), s.font) << s.size;
    }
}

// A field of 0..100 at 0.5 (50) in a frame, its default 0.25.
class NumberField : public ::testing::Test {
protected:
    // Builds a new frame and field for the given style. The old fixture goes first, and from then
    // on the earlier edit pointer must not be used. The listener's count is cleared last, so that
    // calls made during the set-up do not show up in a test.
    void open(long style) {
        fixture.reset();
        fixture = std::make_unique<gui_effect::GuiEditorFixture>([this, style](CFrame* frame, gui_effect::Log&) {
            edit = new CNumberEdit(CRect(20, 20, 80, 36), &listener, 3, nullptr, nullptr, style);
            edit->setMax(100);
            edit->setDefaultValue(0.25f);
            edit->setStringConvert(twoDecimals);
            edit->setValue(0.5f);
            frame->addView(edit);
        });
        listener.calls = 0;
    }
    CFrame* frame() const { return fixture->frame(); }
    GuiHost& host() const { return *fixture->host; }

    static constexpr plat::Point kInside{50, 28};
    // Declared before the fixture and therefore destroyed after it, so the field never holds the
    // address of a dead listener.
    Listener listener;
    CNumberEdit* edit = nullptr;
    std::unique_ptr<gui_effect::GuiEditorFixture> fixture;
};

// The drag starts at 0.5. Ten pixels up add 0.1, which is 0.01 a pixel; with shift they add 0.015,
// which is 0.0015 a pixel. Command ignores the distance and gives the default.
TEST_F(NumberField, DragStepsNormalFineAndDefault) {
    struct Case {
        const char* what;
        uint32_t modifiers;
        int dy;
        float mapped;
    };
    const Case cases[] = {
        {"ten pixels up", 0, -10, 0.6f},
        {"ten pixels up with shift", plat::kModifierShift, -10, 0.515f},
        {"ten pixels down", 0, 10, 0.4f},
        {"command: the default", plat::kModifierCommand, -10, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(long(CNumberEdit::kDragStyle));
        // The list holds a single move between press and release, and the modifiers are held
        // during both the press and the move.
        host().click(kInside, {{{kInside.h, kInside.v + c.dy}, plat::kLeftButton, c.modifiers}}, plat::kLeftButton,
                     c.modifiers);
        EXPECT_NEAR(edit->getValue(), c.mapped, 1e-5);
        EXPECT_EQ(listener.calls, 2) << "each step and once after the drag";
        EXPECT_TRUE(edit->wasDragged());
        EXPECT_EQ(frame()->getEditView(), nullptr) << "a drag starts no typing";
        EXPECT_FALSE(edit->isEditing());
    }
}

TEST_F(NumberField, ACommandClickSetsTheDefaultWithoutTyping) {
    open(long(CNumberEdit::kDragStyle));
    // With an empty move list the default has to come from the click itself, without a drag step.
    host().click(kInside, {}, plat::kLeftButton, plat::kModifierCommand);
    EXPECT_NEAR(edit->getValue(), 0.25f, 1e-6);
    EXPECT_EQ(frame()->getEditView(), nullptr);
    EXPECT_FALSE(edit->isEditing());
}

TEST_F(NumberField, APlainClickStartsTypingWithOrWithoutTheDragStyle) {
    // The drag bit as a 32-bit style word sign-extends; it is read as the unsigned bit it is.
    const long styles[] = {long(CNumberEdit::kDragStyle), long(int32_t(CNumberEdit::kDragStyle)), 0};
    for (long style : styles) {
        SCOPED_TRACE(style);
        open(style);
        host().click(kInside);
        EXPECT_FALSE(edit->wasDragged());
        EXPECT_EQ(frame()->getEditView(), edit);
        EXPECT_TRUE(edit->isEditing()) << "typing";
        EXPECT_NEAR(edit->getValue(), 0.5f, 1e-6);
    }
    // Without the drag style a moving click is a click.
    open(0);
    // With the drag style these five pixels would raise the value to 0.55; here it must stay at
    // 0.5 and typing must start.
    host().click(kInside, {{{kInside.h, kInside.v - 5}}});
    EXPECT_EQ(frame()->getEditView(), edit);
    EXPECT_NEAR(edit->getValue(), 0.5f, 1e-6);
}

TEST_F(NumberField, TypedTextIsReadWhenTypingEnds) {
    open(0);
    host().click(kInside);
    // The carriage return ends the typing. The text "42,5" is then read as 42.5, which is 0.425 of
    // 0..100, and the listener hears of it once, not once per key.
    for (char c : std::string("42,5\r")) host().keyDown(uint8_t(c));
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(listener.calls, 1);
    EXPECT_NEAR(edit->getValue(), 0.425f, 1e-6);
    EXPECT_NEAR(edit->getValueMapped(), 42.5f, 1e-5);
}

TEST_F(NumberField, TheSignExtendedDragBitDrags) {
    open(long(int32_t(CNumberEdit::kDragStyle)));
    host().click(kInside, {{{kInside.h, kInside.v - 10}}});
    EXPECT_NEAR(edit->getValue(), 0.6f, 1e-5);
}

}  // namespace

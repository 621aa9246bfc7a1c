// The text edit through the test host: a click opens the edit over the control, typed keys go to it, return
// keeps the text and tells the listener once, escape restores the old text silently; a click elsewhere, the
// window's deactivation and the frame's closing end it too, and nothing of the edit is left behind. The
// double-click gate on a fake clock, an edit inside a container, and a listener that removes the control.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ControlFixture.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "hyx/CTextEdit.h"
#include "hyx/CViewContainer.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/text_edit.h"
#include "platform/window.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

constexpr CColor kBack{20, 30, 50, 0};
constexpr CColor kInk{240, 220, 90, 0};
constexpr long kTag = 7;
const CRect kSize(20, 30, 120, 50);
constexpr plat::Point kInside{60, 40};
constexpr plat::Point kOutside{150, 100};

struct EditEditor {
    explicit EditEditor(long style = 0, const char* text = "0.50")
        : e([this, style, text](CFrame* f) {
              edit = new CTextEdit(kSize, &e.listener, kTag, text, nullptr, style);
              edit->setBackColor(kBack);
              edit->setFontColor(kInk);
              f->addView(edit);
          }) {
        e.clock.set(100000);  // a click time above 0, still before the editor's next idle
    }
    ~EditEditor() { plat::setDoubleClickTime(plat::kDefaultDoubleClickTime); }

    std::string text() const {
        char t[256];
        edit->getText(t);
        return t;
    }
    void type(const std::string& keys) {
        for (char c : keys) e.host().keyDown(uint8_t(c));
    }
    // Nothing of an edit is left: no edit object, no handler, no focus, and the frame's edit view is clear.
    void expectClosed() const {
        EXPECT_FALSE(edit->isEditing());
        EXPECT_EQ(gTextEditEventHandler, nullptr);
        EXPECT_EQ(plat::keyboardFocus(e.host().window()), nullptr);
        EXPECT_EQ(e.frame()->getEditView(), nullptr);
    }

    CTextEdit* edit = nullptr;
    ControlFixture e;
};

TEST(CTextEdit, AClickOpensTheEditWithTheTextSelectedAndReturnKeepsWhatWasTyped) {
    EditEditor t;
    t.e.host().click(kInside);
    ASSERT_TRUE(t.edit->isEditing());
    EXPECT_EQ(t.e.frame()->getEditView(), t.edit);
    EXPECT_NE(gTextEditEventHandler, nullptr);
    plat::TextEdit* object = t.edit->getPlatformControl();
    EXPECT_EQ(object->frameBounds(), (plat::Rect{20, 30, 120, 50}));
    EXPECT_EQ(object->text(), "0.50");
    EXPECT_EQ(object->selectionStart(), 0u);
    EXPECT_EQ(object->selectionEnd(), 4u);
    EXPECT_TRUE(object->hasFocus());
    EXPECT_EQ(plat::userFocusWindow(), t.e.host().window());
    // The edit shows itself over the control: its back colour, the text selected (inverted) in the ink colour.
    EXPECT_EQ(t.e.pixel(21, 31), pixelOf(kBack));
    EXPECT_GT(t.e.countOf(kInk, {20, 30, 120, 50}), 40);

    t.type("12.5");
    EXPECT_EQ(object->text(), "12.5");
    t.e.host().idle();  // the edit draws itself while open
    t.e.host().snapshot("text_edit_typing");
    EXPECT_TRUE(t.e.listener.calls.empty());
    t.e.host().keyDown(13);
    ASSERT_EQ(t.e.listener.calls.size(), 1u);
    EXPECT_EQ(t.e.listener.calls[0].tag, kTag);
    EXPECT_TRUE(t.e.listener.calls[0].withContext) << "a context made for the call";
    EXPECT_EQ(t.text(), "12.5");
    t.expectClosed();
    EXPECT_TRUE(t.edit->isDirty());
    t.e.host().idle();
    t.e.host().snapshot("text_edit_done");
    EXPECT_FALSE(t.edit->isDirty());
}

TEST(CTextEdit, WaysToEndAnEdit) {
    struct Case {
        const char* what;
        std::function<void(EditEditor&)> typeAndEnd;
        std::string text;
        size_t calls;
    } cases[] = {
        {"enter", [](EditEditor& t) { t.type("7\x03"); }, "7", 1},
        {"escape", [](EditEditor& t) { t.type("99\x1B"); }, "0.50", 0},
        {"nothing typed: the old text stays",
         [](EditEditor& t) {
             t.type("\x08");
             t.e.host().keyDown(13);
         },
         "0.50", 0},
        {"300 characters: 255 are kept", [](EditEditor& t) { t.type(std::string(300, 'x') + "\r"); },
         std::string(255, 'x'), 1},
        {"a click elsewhere",
         [](EditEditor& t) {
             t.type("3");
             t.e.host().click(kOutside);
         },
         "3", 1},
        {"the window deactivated",
         [](EditEditor& t) {
             t.type("4");
             t.e.host().window()->activate(false);
         },
         "4", 1},
        {"a click inside goes to the edit",
         [](EditEditor& t) {
             t.type("45");
             t.e.host().click({21, 40});  // the caret before "4"
             t.type("-\r");
         },
         "-45", 1},
        {"the frame goes away",
         [](EditEditor& t) {
             t.type("5");
             t.e.frame()->removeAll(true);
         },
         "5", 1},
        {"editing keys", [](EditEditor& t) { t.type("abc\x1C\x1C\x08\x01Z\x04!\r"); }, "Zbc!", 1},
    };
    for (const Case& c : cases) {
        EditEditor t;
        CTextEdit* edit = t.edit;
        edit->remember();  // looked at after the frame forgot it
        t.e.host().click(kInside);
        ASSERT_TRUE(edit->isEditing()) << c.what;
        c.typeAndEnd(t);
        EXPECT_FALSE(edit->isEditing()) << c.what;
        EXPECT_EQ(gTextEditEventHandler, nullptr) << c.what;
        char text[256];
        edit->getText(text);
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(t.e.listener.calls.size(), c.calls) << c.what;
        EXPECT_EQ(t.e.frame()->getEditView(), nullptr) << c.what;
        t.e.host().window()->activate(true);
        edit->forget();
    }
}

TEST(CTextEdit, TypedCharactersAreKeptInMacOsRoman) {
    EditEditor t;
    t.e.host().click(kInside);
    t.e.host().keyDown(0x8E);  // é, as the window hands it on
    t.e.host().keyDown(0xDB);  // €
    t.e.host().keyDown(13);
    EXPECT_EQ(t.text(), "\x8E\xDB");
}

TEST(CTextEdit, SetTextWhileEditingReachesTheEdit) {
    EditEditor t;
    t.e.host().click(kInside);
    t.edit->setText(const_cast<char*>("2.0"));
    EXPECT_EQ(t.edit->getPlatformControl()->text(), "2.0");
    t.edit->setText(nullptr);
    t.e.host().keyDown(13);
    EXPECT_EQ(t.text(), "2.0");
    EXPECT_TRUE(t.e.listener.calls.empty()) << "the text did not change by typing";
}

TEST(CTextEdit, DoubleClickGateOnTheFrameClock) {
    struct Case {
        uint32_t systemTime;  // the platform's double-click time
        uint32_t gap;         // between the two clicks
        bool edits;
    } cases[] = {
        {500, 100, true},  {500, 499, true}, {500, 500, false},
        {500, 900, false}, {100, 200, true},  // the interval never drops below 250 ms
        {100, 250, false},
    };
    for (const Case& c : cases) {
        plat::setDoubleClickTime(c.systemTime);
        EditEditor t(kDoubleClickStyle);
        EXPECT_EQ(t.edit->getDoubleClickInterval(), long(std::max<uint32_t>(c.systemTime, 250)));
        t.e.host().click(kInside);
        EXPECT_FALSE(t.edit->isEditing()) << "a single click";
        t.e.clock.advance(c.gap);
        t.e.host().click(kInside);
        EXPECT_EQ(t.edit->isEditing(), c.edits) << c.systemTime << " " << c.gap;
        if (t.edit->isEditing()) t.e.host().keyDown(27);
    }
}

TEST(CTextEdit, InAContainerTheEditLiesOverTheControl) {
    CTextEdit* edit = nullptr;
    CViewContainer* box = nullptr;
    ControlFixture e([&](CFrame* f) {
        box = new CViewContainer(CRect(30, 20, 190, 110), f, nullptr);
        edit = new CTextEdit(CRect(10, 40, 90, 60), &e.listener, 1, "box", nullptr, 0);
        box->addView(edit);
        f->addView(box);
    });
    e.host().click({60, 70});
    ASSERT_TRUE(edit->isEditing());
    EXPECT_EQ(edit->getPlatformControl()->frameBounds(), (plat::Rect{40, 60, 120, 80}));
    e.host().keyDown('!');
    e.host().keyDown(13);
    EXPECT_EQ(e.listener.calls.size(), 1u);
}

TEST(CTextEdit, AListenerMayRemoveTheControlAtTheEndOfTheEdit) {
    controls::RemovingListener removing;
    ControlFixture e([&](CFrame* f) { f->addView(new CTextEdit(kSize, &removing, 1, "old", nullptr, 0)); });
    e.host().click(kInside);
    e.host().keyDown('n');
    e.host().keyDown(13);
    EXPECT_EQ(removing.calls, 1);
    EXPECT_EQ(e.frame()->getNbViews(), 0);
    EXPECT_EQ(gTextEditEventHandler, nullptr);
    e.host().keyDown('x');  // no handler of the deleted control is asked
}

}  // namespace

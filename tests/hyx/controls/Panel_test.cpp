// A small editor panel as the plug-ins build theirs: a bitmap background, a knob, a slider, and a container of
// its own background holding an option menu, a text display and a text edit. One snapshot, with chosen pixels
// of each part checked.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hyx/CFrame.h"
#include "hyx/CKnob.h"
#include "hyx/COptionMenu.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CTextEdit.h"
#include "hyx/CVerticalSlider.h"
#include "hyx/CViewContainer.h"

namespace {

using controls::ControlFixture;
using controls::pixelOf;

constexpr CColor kPanelTop{34, 38, 46, 0};
constexpr CColor kCard{52, 58, 70, 0};
constexpr CColor kDisc{84, 104, 132, 0};
constexpr CColor kNeedle{240, 200, 90, 0};
constexpr CColor kTrack{26, 28, 34, 0};
constexpr CColor kHandle{200, 205, 215, 0};
constexpr CColor kField{72, 80, 96, 0};
constexpr CColor kText{236, 238, 242, 0};
constexpr CColor kValueBack{20, 24, 30, 0};
constexpr CColor kValueText{140, 220, 160, 0};

// The panel's background: kPanelTop, a shade lighter every 16 rows.
CColor panelAt(int v) {
    return {uint8_t(kPanelTop.red + v / 16), uint8_t(kPanelTop.green + v / 16), uint8_t(kPanelTop.blue + v / 16), 0};
}

TEST(Panel, KnobSliderAndAContainerWithAMenuADisplayAndAnEdit) {
    CTextEdit* edit = nullptr;
    ControlFixture e(
        [&](CFrame* f) {
            f->setBackground(e.art.picture(240, 150, [](int, int v) { return panelAt(v); }));

            CBitmap* disc = e.art.picture(41, 41, [](int h, int v) {
                return (h - 20) * (h - 20) + (v - 20) * (v - 20) <= 400 ? kDisc : panelAt(20 + v);
            });
            auto* knob = new CKnob(CRect(16, 20, 57, 61), nullptr, 1, disc, nullptr, CPoint(0, 0));
            knob->setColorHandle(kNeedle);
            knob->setColorShadowHandle(kTrack);
            knob->setValue(0.7f);
            f->addView(knob);

            CPoint zero(0, 0);
            auto* slider = new CVerticalSlider(CRect(70, 14, 86, 134), nullptr, 2, 14, 118,
                                               e.art.solid(16, 16, kHandle), e.art.solid(16, 120, kTrack), zero, 0);
            slider->setValue(0.5f);
            f->addView(slider);

            auto* card = new CViewContainer(CRect(100, 10, 232, 140), f, e.art.solid(132, 130, kCard));
            auto* menu =
                new COptionMenu(CRect(8, 8, 124, 22), nullptr, 3, e.art.solid(116, 14, kField), nullptr, kCheckStyle);
            menu->setFont(6);
            menu->setFontColor(kText);
            menu->setHoriAlign(kLeftAlign);
            for (const char* entry : {"3/2 L R C LS RS", "2/0 L R", "-GMono", "1/0 C"})
                menu->addEntry(const_cast<char*>(entry));
            card->addView(menu);

            auto* display = new CParamDisplay(CRect(8, 34, 124, 52));
            display->setValue(0.5f);
            display->setBackColor(kValueBack);
            display->setFrameColor(kField);
            display->setFontColor(kValueText);
            card->addView(display);

            edit = new CTextEdit(CRect(8, 64, 124, 82), nullptr, 4, "48.0 kHz", nullptr, 0);
            edit->setBackColor(kValueBack);
            edit->setFrameColor(kField);
            edit->setFontColor(kText);
            edit->setFont(4);
            card->addView(edit);
            f->addView(card);
        },
        240, 150);
    e.host().draw();
    e.host().idle();
    e.host().snapshot("panel_container_knob_slider_menu_display_edit");

    // The backgrounds: the panel's shading, the card.
    EXPECT_EQ(e.pixel(4, 4), pixelOf(panelAt(4)));
    EXPECT_EQ(e.pixel(60, 140), pixelOf(panelAt(140)));
    EXPECT_EQ(e.pixel(102, 128), pixelOf(kCard));
    // The knob's disc and its needle towards the upper right (0.7 of the sweep).
    EXPECT_EQ(e.pixel(30, 50), pixelOf(kDisc));
    EXPECT_GT(e.countOf(kNeedle, {37, 20, 57, 41}), 5);
    EXPECT_EQ(e.countOf(kNeedle, {16, 41, 57, 61}), 0);
    // The slider's handle half way: 52 of 104 pixels down.
    EXPECT_EQ(e.areaOf(kHandle, {70, 14, 86, 134}), (plat::Rect{70, 66, 86, 82}));
    // The menu's field with its current entry in the menu font: text at the left, the field's colour after it.
    EXPECT_EQ(e.pixel(222, 20), pixelOf(kField));
    const plat::Rect menuText{108, 18, 224, 32};
    EXPECT_GT(e.countOf(kText, menuText), 10);
    EXPECT_LT(e.areaOf(kText, menuText).right, 190);
    EXPECT_GE(e.areaOf(kText, menuText).top, 19) << "inside the 14-pixel field";
    EXPECT_LE(e.areaOf(kText, menuText).bottom, 31);
    // The display's "0.50" and the edit's text, centred on their own back colour inside their frames.
    EXPECT_EQ(e.pixel(110, 46), pixelOf(kValueBack));
    EXPECT_EQ(e.pixel(108, 44), pixelOf(kField)) << "the display's outline";
    const plat::Rect value = e.areaOf(kValueText, {108, 44, 224, 62});
    ASSERT_FALSE(value.isEmpty());
    EXPECT_NEAR((value.left + value.right) / 2, 166, 4);
    const plat::Rect typed = e.areaOf(kText, {108, 74, 224, 92});
    ASSERT_FALSE(typed.isEmpty());
    EXPECT_NEAR((typed.left + typed.right) / 2, 166, 4);
    EXPECT_FALSE(edit->isEditing());
}

}  // namespace

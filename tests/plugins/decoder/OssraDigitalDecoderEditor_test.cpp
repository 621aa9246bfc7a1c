// The decoder's editor, made by calling the plug-in's NewEditor (the plug-in never does so itself) and opened
// in the test host over the bundle's own pictures: each control shows its parameter, the output-mode menu
// offers or withdraws the LFE button and sets the LFE parameter, and the other menus and the button change
// their parameters.
#include "plugins/decoder/OssraDigitalDecoderEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "hyx/BundleLocation.h"
#include "hyx/CBitmap.h"
#include "hyx/COnOffButton.h"
#include "hyx/COptionMenu.h"
#include "platform/bundle.h"
#include "platform/menu.h"
#include "plugins/decoder/OssraDigitalDecoderEditorLayout.h"
#include "plugins/decoder/OssraDigitalDecoderOpcodes.h"
#include "plugins/decoder/OssraDigitalDecoderPlugIn.h"
#include "tests/support/gui_host.h"
#include "tests/support/plugin_editor_fixture.h"

namespace {

using namespace ossra_decoder;
namespace layout = OssraDigitalDecoderEditorLayout;

// The plug-in with its editor pointer in view.
class Decoder : public OssraDigitalDecoderPlugIn {
public:
    using OssraDigitalDecoderPlugIn::OssraDigitalDecoderPlugIn;
    AEffEditor* editor() const { return m_pEditor; }
};

class DecoderEditor : public ossra::test::PluginEditorFixture<Decoder> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(makePlugIn(DECODER_BUNDLE));
        EXPECT_FALSE(effect->getAeffect()->flags & kHyxFlagHasEditor);  // no editor of its own accord
        effect->NewEditor();
        editor = dynamic_cast<OssraDigitalDecoderEditor*>(effect->editor());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(effect->getAeffect()->flags & kHyxFlagHasEditor);
    }
    // Chooses entry `index` of the menu through a click and the pop-up.
    void choose(int tag, int index) {
        const PluginLib::LayoutRect& r = layout::kControls[tag].rect;
        plat::setMenuScript({{0, index + 1}});
        host->click({r.left + 20, r.top + r.height() / 2});
        host->idle();
    }
    long lfePicture() const { return editor->lfeButton()->getBackground()->getResourceId(); }

    OssraDigitalDecoderEditor* editor = nullptr;  // owned by the effect
};

TEST_F(DecoderEditor, OpensShowingEachParameter) {
    open();
    EXPECT_EQ(host->editorRect().right, layout::kBackgroundSize.width);
    EXPECT_EQ(host->editorRect().bottom, layout::kBackgroundSize.height);
    const struct {
        int tag;
        int32_t parameter;
        const char* shown;
    } menus[] = {
        {layout::kOutputModeMenuTag, kOutputMode, "Use AC3 - stream's setting"},
        {layout::kKaraokeModeMenuTag, kKaraokeMode, "Both vocal"},
        {layout::kCompressionModeMenuTag, kCompressionMode, "Line out mode"},
        {layout::kDualMonoModeMenuTag, kDualMonoMode, "Stereo"},
    };
    for (const auto& m : menus) {
        char text[256] = {};
        EXPECT_EQ(editor->menu(m.tag)->getCurrent(text), long(parameter(m.parameter)));
        EXPECT_STREQ(text, m.shown);
    }
    // The stream's own output mode has no LFE button to offer, and turns LFE off.
    EXPECT_EQ(lfePicture(), layout::kLfeButtonUnavailableBitmap);
    EXPECT_FALSE(editor->lfeButton()->getMouseEnabled());
    EXPECT_EQ(parameter(kLfeOutput), 0.0f);
    host->snapshot("decoder_editor_opened");
}

TEST_F(DecoderEditor, TheOutputModeOffersOrWithdrawsLfe) {
    open();
    choose(layout::kOutputModeMenuTag, 3);  // "3/0 (L,C,R)"
    EXPECT_EQ(parameter(kOutputMode), 3.0f);
    EXPECT_EQ(parameter(kLfeOutput), 1.0f);
    EXPECT_EQ(lfePicture(), layout::kLfeButtonBitmap);
    EXPECT_TRUE(editor->lfeButton()->getMouseEnabled());
    EXPECT_EQ(editor->lfeButton()->getValue(), 1.0f);
    host->snapshot("decoder_editor_3_0_with_lfe");

    // The button now switches LFE.
    const PluginLib::LayoutRect lfe = layout::kControls[layout::kLfeButtonTag].rect;
    host->click({lfe.left + 5, lfe.top + 5});
    EXPECT_EQ(parameter(kLfeOutput), 0.0f);
    host->click({lfe.left + 5, lfe.top + 5});
    EXPECT_EQ(parameter(kLfeOutput), 1.0f);

    choose(layout::kOutputModeMenuTag, 2);  // "2/0 (L,R)"
    EXPECT_EQ(parameter(kOutputMode), 2.0f);
    EXPECT_EQ(parameter(kLfeOutput), 0.0f);
    EXPECT_EQ(lfePicture(), layout::kLfeButtonUnavailableBitmap);
    EXPECT_FALSE(editor->lfeButton()->getMouseEnabled());
    host->click({lfe.left + 5, lfe.top + 5});  // not available: nothing changes
    EXPECT_EQ(parameter(kLfeOutput), 0.0f);
    host->snapshot("decoder_editor_2_0_without_lfe");
}

TEST_F(DecoderEditor, TheOtherMenusSetTheirParameters) {
    open();
    const struct {
        int tag;
        int32_t parameter;
        int index;
    } choices[] = {
        {layout::kKaraokeModeMenuTag, kKaraokeMode, 1},
        {layout::kCompressionModeMenuTag, kCompressionMode, 3},
        {layout::kDualMonoModeMenuTag, kDualMonoMode, 2},
    };
    for (const auto& c : choices) {
        choose(c.tag, c.index);
        EXPECT_EQ(parameter(c.parameter), float(c.index)) << c.tag;
        EXPECT_EQ(editor->menu(c.tag)->getCurrent(), c.index);
    }
    // A value set from outside shows in its menu.
    effect->setParameter(kCompressionMode, 0.0f);
    host->idle();
    EXPECT_EQ(editor->menu(layout::kCompressionModeMenuTag)->getCurrent(), 0);
}

}  // namespace

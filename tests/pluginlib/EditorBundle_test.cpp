// The editor test effect loaded as a bundle, as the codec module loads the real plug-ins, its editor in the
// GUI test host: a snapshot of it, and its controls reaching the parameters through the entry record.
#include <gtest/gtest.h>

#include "tests/pluginlib/editor_effect/EditorTestEffect.h"
#include "tests/support/gui_host.h"
#include "tests/support/plugin_bundle.h"

namespace {

using namespace EditorTestLayout;

plat::Point centre(const LayoutRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

float controlValue(AEffect* record, int tag) {
    // A value no check here expects, so a request that writes nothing shows up as a mismatch.
    float value = -99;
    // The control's tag travels in the float argument, and the answer comes back through the
    // pointer.
    record->dispatcher(record, kHyxVendorSpecific, editor_test::kTestVendor, editor_test::kControlValue, &value,
                       float(tag));
    return value;
}

TEST(EditorBundle, TheEditorThroughTheEntryRecord) {
    ossra::test::PluginBundle bundle(EDITOR_BUNDLE);
    ASSERT_TRUE(bundle.loaded());
    AEffect* record = bundle.entry()(ossra::test::guiHostCallback);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->flags & kHyxFlagHasEditor);
    EXPECT_EQ(record->parameterCount, kHostParameters);
    {
        // This scope ends the host, and with it the editor, before the record is closed below.
        ossra::test::GuiHost::Options options;
        options.resourceMap = bundle.resourceMap();
        ossra::test::GuiHost host(record, options);
        EXPECT_EQ(host.editorRect().right, kBackgroundSize.width);
        EXPECT_EQ(host.editorRect().bottom, kBackgroundSize.height);
        host.snapshot("editor_test_effect");

        host.click(centre(kBypassButtonRect));
        host.click(centre(kModeButtonRect));
        host.wheel(centre(kDriveKnobRect), 2);
        host.wheel(centre(kPanKnobRect), -3);
        host.wheel(centre(kVSliderRect), 3);
        host.wheel(centre(kHSliderRect), 4);
        // This change comes from the host side instead of the mouse; idle runs before anything is
        // checked or drawn.
        record->setParameter(record, kLevel, 3.5f);
        host.idle();
        EXPECT_EQ(record->getParameter(record, kBypass), 1.0f);
        EXPECT_NEAR(record->getParameter(record, kDrive), 0.7f, 1e-5) << "host-visible: the host value";
        EXPECT_NEAR(record->getParameter(record, kPan), -0.6f, 1e-5) << "native";
        EXPECT_EQ(record->getParameter(record, kMode), 2.0f);
        // Four wheel steps move a tenth of the range each: 1000 + 0.4 * 19980 = 8992 Hz, compared
        // within 1 Hz.
        EXPECT_NEAR(record->getParameter(record, kCutoff), 1000 + 0.4f * 19980, 1.0f);
        // The display must show the cutoff that the wheel set, although the display itself was
        // never touched.
        EXPECT_NEAR(controlValue(record, kCutoffDisplayTag), record->getParameter(record, kCutoff), 1e-3);
        // The button's own value is 1 while the parameter it drives reads 2, so the two are on
        // different scales.
        EXPECT_EQ(controlValue(record, kModeButtonTag), 1.0f);
        host.snapshot("editor_test_effect_changed");
    }
    record->dispatcher(record, kHyxClose, 0, 0, nullptr, 0);
}

}  // namespace

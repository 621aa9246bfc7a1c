// Two plug-in libraries built on the toolkit, loaded in one process as the codec module loads the encoder and
// the decoder: each finds its own bundle and keeps its own knob mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui_effect/GuiTestEffect.h"
#include "tests/support/gui_host.h"
#include "tests/support/plugin_bundle.h"

namespace {

using ossra::test::guiHostCallback;
using ossra::test::PluginBundle;

std::string bundleOf(AEffect* effect) {
    char path[1024] = {};
    effect->dispatcher(effect, kHyxVendorSpecific, gui_effect::kTestVendor, gui_effect::kBundlePath, path, 0);
    return path;
}

intptr_t knobModeOf(AEffect* effect) {
    return effect->dispatcher(effect, kHyxVendorSpecific, gui_effect::kTestVendor, gui_effect::kKnobMode, nullptr, 0);
}

TEST(PluginPair, EachLibraryKeepsItsOwnBundleAndKnobMode) {
    PluginBundle a(BUNDLE_A), b(BUNDLE_B);
    ASSERT_TRUE(a.loaded() && b.loaded());
    AEffect* first = a.entry()(guiHostCallback);
    AEffect* second = a.entry()(guiHostCallback);
    AEffect* other = b.entry()(guiHostCallback);
    ASSERT_TRUE(first && second && other);

    EXPECT_TRUE(std::filesystem::equivalent(bundleOf(first), BUNDLE_A));
    EXPECT_TRUE(std::filesystem::equivalent(bundleOf(other), BUNDLE_B));

    {
        ossra::test::GuiHost hostA(first);
        ossra::test::GuiHost hostB(other);
        EXPECT_EQ(hostA.setKnobMode(2), 1);
        EXPECT_EQ(knobModeOf(first), 2);
        EXPECT_EQ(knobModeOf(second), 2);  // every editor of the same library
        EXPECT_EQ(knobModeOf(other), 0);   // the other library's own
        EXPECT_EQ(hostB.setKnobMode(1), 1);
        EXPECT_EQ(knobModeOf(first), 2);
        EXPECT_EQ(hostA.click({10, 10}), 1);
        EXPECT_EQ(hostB.click({10, 10}), 1);
    }
    for (AEffect* e : {first, second, other}) e->dispatcher(e, kHyxClose, 0, 0, nullptr, 0);
}

}  // namespace

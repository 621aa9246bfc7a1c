// What the tests of a plug-in's own editor share: the plug-in's bundle as the toolkit's bundle (its pictures),
// the plug-in made and initialised over the test host's callback, and the test host that opens its editor.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "hyx/BundleLocation.h"
#include "platform/bundle.h"
#include "tests/support/gui_host.h"

namespace ossra::test {

template <class Effect>
class PluginEditorFixture : public ::testing::Test {
protected:
    // Call from SetUp through ASSERT_NO_FATAL_FAILURE: a bundle that does not load fails the test.
    void makePlugIn(const char* bundlePath) {
        bundle = plat::Bundle::create(bundlePath);
        ASSERT_NE(bundle, nullptr) << bundlePath;
        saved = gBundleRef;
        gBundleRef = bundle;
        guiHostCalls().clear();
        effect = std::make_unique<Effect>(guiHostCallback);
        effect->initialize();
    }
    void TearDown() override {
        host.reset();
        effect.reset();
        if (bundle == nullptr) return;
        gBundleRef = saved;
        bundle->release();
    }
    void open() { host = std::make_unique<GuiHost>(effect->getAeffect()); }
    float parameter(int32_t i) { return effect->getOpcodes()->showParamValue(i); }

    plat::Bundle* bundle = nullptr;
    plat::Bundle* saved = nullptr;
    std::unique_ptr<Effect> effect;
    std::unique_ptr<GuiHost> host;
};

}  // namespace ossra::test

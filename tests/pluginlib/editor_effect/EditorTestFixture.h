// The editor test effect linked into a test, its editor open in the GUI test host: the built bundle is the
// plug-in's own (its pictures and its version resource), as when the codec module loads it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "hyx/BundleLocation.h"
#include "hyx/CControl.h"
#include "pluginlib/PlugInEntry.h"
#include "tests/pluginlib/editor_effect/EditorTestEffect.h"
#include "tests/support/gui_host.h"

namespace editor_test {

class EditorFixture : public ::testing::Test {
public:
    void SetUp() override {
        bundle = plat::Bundle::create(EDITOR_BUNDLE);
        ASSERT_NE(bundle, nullptr);
        savedBundle = gBundleRef;
        gBundleRef = bundle;
        map = bundle->openResourceMap();
        ossra::test::guiHostCalls().clear();
        record = PluginLib::createPlugIn<EditorTestEffect>(ossra::test::guiHostCallback);
        ASSERT_NE(record, nullptr);
        effect = static_cast<EditorTestEffect*>(record->object);
        open();
    }
    void TearDown() override {
        host.reset();
        if (record != nullptr) record->dispatcher(record, kHyxClose, 0, 0, nullptr, 0);
        plat::closeResourceMap(map);
        gBundleRef = savedBundle;
        bundle->release();
    }
    void open() {
        ossra::test::GuiHost::Options options;
        options.resourceMap = map;
        host = std::make_unique<ossra::test::GuiHost>(record, options);
    }

    EditorTestEditor* editor() const { return effect->editor(); }
    COpcodesBasis* table() const { return effect->getOpcodes(); }
    CControl* control(int tag) const { return editor()->getControl(tag); }
    plat::Point centre(const PluginLib::LayoutRect& r) const {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    plat::Bundle* bundle = nullptr;
    plat::Bundle* savedBundle = nullptr;
    plat::ResourceFile map = 0;
    AEffect* record = nullptr;
    EditorTestEffect* effect = nullptr;
    std::unique_ptr<ossra::test::GuiHost> host;
};

}  // namespace editor_test

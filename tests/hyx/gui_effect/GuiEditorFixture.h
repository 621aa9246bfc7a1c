// A test effect with its editor open in a GuiHost, for the toolkit's routing tests.
#pragma once

#include <functional>
#include <memory>

#include "GuiTestEffect.h"
#include "ProbeView.h"
#include "hyx/CFrame.h"
#include "tests/support/gui_host.h"

namespace gui_effect {

struct GuiEditorFixture {
    explicit GuiEditorFixture(std::function<void(CFrame*, Log&)> build, int16_t width = 200, int16_t height = 120)
        : effect(ossra::test::guiHostCallback, width, height) {
        ossra::test::guiHostCalls().clear();
        effect.editor()->build = [this, build](CFrame* f) { build(f, log); };
        host = std::make_unique<ossra::test::GuiHost>(effect.getAeffect());
        log.clear();  // what the opening drew
    }
    CFrame* frame() const { return effect.editor()->getFrame(); }

    GuiTestEffect effect;
    Log log;
    std::unique_ptr<ossra::test::GuiHost> host;
};

}  // namespace gui_effect

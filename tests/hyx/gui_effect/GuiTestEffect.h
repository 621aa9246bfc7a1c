// A small effect whose editor is a plain AEffGUIEditor over a CFrame, for the toolkit's tests: the test says
// how big the editor is and what its frame holds (a build function run at each open). It serves the wheel
// vendor call as the framework's plug-ins do, and tells a test its bundle and knob mode through a vendor call
// of its own. Linked into the toolkit tests directly and built as two bundles for the tests that load both.
#pragma once

#include <cstdint>
#include <functional>

#include "hyx/AEffGUIEditor.h"
#include "hyx/AudioEffectX.h"

class CFrame;

namespace gui_effect {

// Vendor calls: index kTestVendor, value one of the selectors.
constexpr int32_t kTestVendor = hyxFourCC("Test");
constexpr int32_t kBundlePath = hyxFourCC("Bndl");  // ptr: char[1024] receives the bundle folder ("" for none)
constexpr int32_t kKnobMode = hyxFourCC("Knob");    // answers AEffGUIEditor::knobMode
constexpr int32_t kWheelVendor = hyxFourCC("kvCA");
constexpr int32_t kWheelCall = hyxFourCC("Whee");  // opt = distance

class GuiTestEditor : public AEffGUIEditor {
public:
    GuiTestEditor(AudioEffect* effect, int16_t width, int16_t height);
    ~GuiTestEditor() override;

    int32_t open(void* window) override;
    void close() override;
    void update() override { ++updates; }
    void idle() override {
        ++idles;
        AEffGUIEditor::idle();
    }

    // Run on each open with the new frame, to add the test's views.
    std::function<void(CFrame*)> build;
    int updates = 0;
    int idles = 0;
    uint32_t nextIdleTime() const { return m_nNextIdleTime; }
};

class GuiTestEffect : public AudioEffectX {
public:
    explicit GuiTestEffect(HyxHostCallback host, int16_t width = 200, int16_t height = 120);

    void process(float**, float**, int32_t) override {}
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

    GuiTestEditor* editor() const { return m_editor; }

private:
    GuiTestEditor* m_editor;
};

}  // namespace gui_effect

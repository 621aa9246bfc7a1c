/*
 * An editor whose frame lives from open to close and is filled by the test's build function, and
 * an effect that routes vendor calls to it.
 */
#include "GuiTestEffect.h"

#include <cstring>
#include <string>

#include "hyx/BundleLocation.h"
#include "hyx/CFrame.h"

namespace gui_effect {

GuiTestEditor::GuiTestEditor(AudioEffect* effect, int16_t width, int16_t height) : AEffGUIEditor(effect) {
    // The order is top, left, bottom, right, hence height before width.
    m_rect = {0, 0, height, width};
}

GuiTestEditor::~GuiTestEditor() { close(); }

int32_t GuiTestEditor::open(void* window) {
    AEffGUIEditor::open(window);
    // The frame is stored before build runs, so getFrame already answers it there.
    m_pFrame = new CFrame(CRect(0, 0, m_rect.right, m_rect.bottom), window, this);
    if (build) build(m_pFrame);
    return 1;
}

void GuiTestEditor::close() {
    delete m_pFrame;
    // Cleared so that the destructor's own close after the host's deletes nothing twice.
    m_pFrame = nullptr;
}

GuiTestEffect::GuiTestEffect(HyxHostCallback host, int16_t width, int16_t height)
    : AudioEffectX(host, 1, 1), m_editor(new GuiTestEditor(this, width, height)) {}

intptr_t GuiTestEffect::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    if (index == kWheelVendor && value == kWheelCall) return m_editor->onWheel(opt) ? 1 : 0;
    if (index != kTestVendor) return 0;
    if (value == kKnobMode) return AEffGUIEditor::knobMode;
    if (value == kBundlePath && ptr) {
        const std::string path = gBundleRef ? gBundleRef->path() : "";
        std::strncpy(static_cast<char*>(ptr), path.c_str(), 1023);
        static_cast<char*>(ptr)[1023] = 0;
        return 1;
    }
    return 0;
}

}  // namespace gui_effect

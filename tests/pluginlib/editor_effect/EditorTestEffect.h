// An effect built on the framework with an editor on the editor base, for the editor base's tests: a few
// parameters of each kind (host-visible with a native range, native with ranges, stepped, multi-track, one the
// algorithm writes back) and one control of each creation helper (EditorTestLayout.h). Built into a bundle
// with its pictures (loaded as the codec module loads the real plug-ins) and linked into the tests directly.
//
// Vendor calls (index kTestVendor): kControlValue, opt = tag, ptr = float*: the control's value; 1 when the
// control exists.
#pragma once

#include <cstdint>

#include "pluginlib/CAlgoBasis.h"
#include "pluginlib/CEditorBasis.h"
#include "pluginlib/COpcodesBasis.h"
#include "pluginlib/CPluginBasis.h"
#include "tests/pluginlib/editor_effect/EditorTestLayout.h"

class CView;

namespace editor_test {

constexpr int32_t kTestVendor = hyxFourCC("Test");
constexpr int32_t kControlValue = hyxFourCC("Ctrl");

class EditorTestOpcodes : public COpcodesBasis {
public:
    EditorTestOpcodes();
};

// Applies nothing; reads back the peak of the last block into the Peak parameter.
class EditorTestAlgo : public CAlgoBasis {
public:
    using CAlgoBasis::CAlgoBasis;
    void getParameter(COpcodesBasis* table) override;
    void processCollector(float** inputs, float** outputs, int32_t sampleFrames) override;
    float peak = 0;
    int readBacks = 0;
};

class EditorTestEditor : public CEditorBasis {
public:
    EditorTestEditor(AudioEffectX* effect, COpcodesBasis* opcodes);

    int32_t open(void* window) override;
    void stringConvert(float value, char* text, int tag) override;

    // The largest editor-idle count the frame's idle saw while it redrew (a view that is always dirty).
    int16_t idleCountSeen() const;
    void resetIdleCountSeen();

    // Give a test a say in the description fields of a control made in code.
    StControlInfo& info(int tag) { return m_pControlInfos[tag]; }
    void setHyxParameters(int32_t count) { m_nHyxParameters = count; }
    // Lists a control of the frame as a roll-over control and turns the tracking on.
    void trackRollOver(CControl* control) {
        m_ppRollOvers[m_nRollOvers++] = control;
        m_bRollOvers = true;
    }
    // Takes a control out of the table as if its description had made none (the frame keeps it).
    void forgetControl(int tag) {
        m_ppControls[tag] = nullptr;
        --m_nControls;
    }

private:
    CView* m_pIdleProbe = nullptr;
};

class EditorTestEffect : public CPluginBasis {
public:
    explicit EditorTestEffect(HyxHostCallback host);
    ~EditorTestEffect() override;

    bool initialize() override;
    void initAlgo() override;
    void initUI() override {}
    void resume() override;
    void processSamples(float** inputs, float** outputs, int32_t sampleFrames, bool accumulate) override;
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;
    bool getEffectName(char* text) override;

    EditorTestEditor* editor() const { return static_cast<EditorTestEditor*>(m_pEditor); }
    EditorTestAlgo* algo() const { return m_pAlgo; }

private:
    EditorTestAlgo* m_pAlgo = nullptr;
};

}  // namespace editor_test

// A small effect plug-in built on the framework, for the tests: 2 inputs, 2 outputs, 5 parameters of which 2
// are host-visible, 3 programs, an algorithm that applies the gain, and an editor that records what the
// plug-in base tells it. Built into its own bundles (loaded like the codec module loads the real plug-ins)
// and into the unit tests directly.
#pragma once

#include <string>
#include <vector>

#include "hyx/AEffEditor.h"
#include "pluginlib/CAlgoBasis.h"
#include "pluginlib/CEditorSeam.h"
#include "pluginlib/COpcodesBasis.h"
#include "pluginlib/CPluginBasis.h"

namespace test_effect {

enum Parameter { kGain, kMode, kLevel, kCutoff, kCurve, kParameterCount };
constexpr int32_t kHostParameters = 2;
constexpr int32_t kPrograms = 3;
constexpr int32_t kCurveBytes = 8;
constexpr int32_t kProgramBytes = 4 * 4 + kCurveBytes + 64;

// Vendor calls of the test plug-in: index kTestVendor, value one of the selectors.
constexpr int32_t kTestVendor = hyxFourCC("Test");
constexpr int32_t kBundlePath = hyxFourCC("Bndl");   // ptr: char[1024] receives the bundle found
constexpr int32_t kGreeting = hyxFourCC("Rsrc");     // ptr: char[1024] receives Resources/greeting.txt
constexpr int32_t kFileVersion = hyxFourCC("Vers");  // ptr: char[256] receives the 'vers' file version
constexpr int32_t kModified = hyxFourCC("Modi");     // opt = parameter; answers its modified mark
constexpr int32_t kAutomate = hyxFourCC("Auto");     // opt = parameter; automates it to host value 1
constexpr int32_t kAskHostName = hyxFourCC("Lumv");  // answers isHostLumvane

class TestEffectOpcodes : public COpcodesBasis {
public:
    TestEffectOpcodes();
};

class TestAlgo : public CAlgoBasis {
public:
    using CAlgoBasis::CAlgoBasis;
    void setParameter(COpcodesBasis* table) override;
    void processCollector(float** inputs, float** outputs, int32_t sampleFrames) override;
    float gain = 1;
};

struct EditorCall {
    std::string what;  // "parameter", "array", "sampleRate"
    int32_t index;
    float value;
    int16_t programLoading;  // the table's count at the time of the call
};

class TestEditor : public AEffEditor, public CEditorSeam {
public:
    explicit TestEditor(AudioEffect* effect);
    ~TestEditor() override;
    void setParameter(int32_t index, float value) override { record("parameter", index, value); }
    void setParamArray(int32_t index, const void*, int32_t length, int32_t) override {
        record("array", index, static_cast<float>(length));
    }
    void setSampleRate(float sampleRate) override { record("sampleRate", -1, sampleRate); }
    bool onWheel(float distance) override {
        wheel = distance;
        return true;
    }
    std::vector<EditorCall> calls;
    float wheel = 0;

private:
    void record(const char* what, int32_t index, float value);
};

class TestEffect : public CPluginBasis {
public:
    TestEffect(HyxHostCallback host, bool withEditor, int32_t uniqueId = hyxFourCC("ZtEf"));
    ~TestEffect() override;

    bool initialize() override;
    void initAlgo() override;
    void initUI() override {}
    void resume() override;
    void suspend() override;
    void processSamples(float** inputs, float** outputs, int32_t sampleFrames, bool accumulate) override;
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;
    bool getEffectName(char* text) override;

    TestEditor* testEditor() const { return dynamic_cast<TestEditor*>(m_pEditor); }
    TestAlgo* algo() const { return m_pAlgo; }
    bool algoReady() const { return m_bAlgoReady != 0; }
    void setPresetKeys(bool on) { m_bPresetKeys = on ? 1 : 0; }
    using CPluginBasis::applyPresetText;

private:
    bool m_bWithEditor;
    TestAlgo* m_pAlgo = nullptr;
};

}  // namespace test_effect

/*
 * Implements a small gain plug-in on top of the plug-in framework. initialize builds the parameter
 * table, the optional editor and the programs; initAlgo then builds the algorithm from the current
 * connections, sample rate and block size. processSamples hands the table to the algorithm and
 * then the buffers, so both objects must exist before the first block. vendorSpecific answers the
 * tests' own queries, such as which bundle was found, and passes every other index to the base
 * class.
 */
#include "TestEffect.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "hyx/BundleLocation.h"
#include "hyx/HostValue.h"
#include "pluginlib/CResourceInfo.h"

#ifndef TEST_EFFECT_NAME
#define TEST_EFFECT_NAME "ZelvorTestEffect"
#endif

namespace test_effect {
namespace {

// strncpy leaves the text without an end when it fills the space, so the last byte is set by hand:
// with room 1024, a text of 2000 characters keeps its first 1023. room must be at least 1, because
// room - 1 would wrap at 0.
void copyOut(void* ptr, const std::string& text, size_t room) {
    std::strncpy(static_cast<char*>(ptr), text.c_str(), room - 1);
    static_cast<char*>(ptr)[room - 1] = 0;
}

}  // namespace

TestEffectOpcodes::TestEffectOpcodes() : COpcodesBasis(kParameterCount) {
    initParam(kGain, 1, 0, 2, 0, "x", "Gain", 0, 1, 4);
    initParam(kMode, 1, 0, 3, 1, "", "Mode", 1, 1, 4);
    initParam(kLevel, -6, -60, 12, 0.5f, "dB", "Level", 1, 1, 4);
    initParam(kCutoff, 1000, 20, 20000, 1, "Hz", "Cutoff", 1, 0, 4);
    initParam(kCurve, 0, 0, 1, 0, "", "Curve", 2, 1, kCurveBytes);
}

void TestAlgo::setParameter(COpcodesBasis* table) {
    // Without the modified mark the previous gain stays, which is 1 in a new algorithm.
    if (table->isParamModified(kGain)) gain = table->getParamValue(kGain);
}

void TestAlgo::processCollector(float** inputs, float** outputs, int32_t sampleFrames) {
    // Runs over the smaller of the two channel counts: with one input and two outputs only output
    // 0 is written here.
    for (int32_t c = 0; c < m_nOutputs && c < m_nInputs; ++c) {
        for (int32_t k = 0; k < sampleFrames; ++k) outputs[c][k] = inputs[c][k] * gain;
    }
}

TestEditor::TestEditor(AudioEffect* effect) : AEffEditor(effect) { InitMachOLibrary(); }

TestEditor::~TestEditor() { ExitMachOLibrary(); }

void TestEditor::record(const char* what, int32_t index, float value) {
    COpcodesBasis* table = static_cast<CPluginBasis*>(m_pEffect)->getOpcodes();
    // The count is stored with the call because it may differ by the time a test looks; -1 stands
    // for an effect that has no table yet.
    calls.push_back({what, index, value, table != nullptr ? table->getProgramLoading() : int16_t{-1}});
}

TestEffect::TestEffect(HyxHostCallback host, bool withEditor, int32_t uniqueId)
    : CPluginBasis(host, 2, 2, uniqueId, kHostParameters, kParameterCount, kPrograms), m_bWithEditor(withEditor) {}

TestEffect::~TestEffect() {
    delete m_pAlgo;
    delete m_pOpcodes;
}

bool TestEffect::initialize() {
    m_pOpcodes = new TestEffectOpcodes();
    if (m_bWithEditor) setEditor(new TestEditor(this));
    initPrograms();
    return true;
}

void TestEffect::initAlgo() {
    // The ready mark is lowered before the old algorithm is deleted and raised only when the new
    // one has read the table, so the mark never stands for a deleted object.
    if (m_bAlgoReady) {
        m_bAlgoReady = 0;
        delete m_pAlgo;
        m_pAlgo = nullptr;
    }
    m_pAlgo = new TestAlgo(m_nConnectedInputs, hyxToInt32(m_fSampleRate), m_nConnectedOutputs, m_nBlockSize);
    m_pAlgo->setParameter(m_pOpcodes);
    m_bAlgoReady = 1;
    if (m_pOpcodes != nullptr) m_pOpcodes->modifyParams();
}

void TestEffect::resume() {
    if (hostChanged()) initAlgo();
    if (m_pAlgo != nullptr) m_pAlgo->onStartProcessing();
}

void TestEffect::suspend() {
    if (m_pAlgo != nullptr) m_pAlgo->onStopProcessing();
}

void TestEffect::processSamples(float** inputs, float** outputs, int32_t sampleFrames, bool accumulate) {
    // While a program is loading, the algorithm keeps its old gain instead of reading a table that
    // is still being filled.
    if (m_pOpcodes->getProgramLoading() <= 0) m_pAlgo->setParameter(m_pOpcodes);
    m_pAlgo->processSamples(inputs, outputs, sampleFrames, accumulate);
}

intptr_t TestEffect::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    if (index != kTestVendor) return CPluginBasis::vendorSpecific(index, value, ptr, opt);
    if (value == kModified) return m_pOpcodes->isParamModified(hyxToInt32(opt)) ? 1 : 0;
    if (value == kAutomate) {
        setParameterAutomated(hyxToInt32(opt), 1.0f);
        return 1;
    }
    if (value == kAskHostName) return isHostLumvane() ? 1 : 0;
    // The selectors above need no buffer; those below all write through ptr.
    if (ptr == nullptr) return 0;
    if (value == kBundlePath) {
        copyOut(ptr, gBundleRef != nullptr ? gBundleRef->path() : "", 1024);
        return gBundleRef != nullptr ? 1 : 0;
    }
    if (value == kGreeting) {
        std::string path = gBundleRef != nullptr ? gBundleRef->resourcePath("greeting", "txt") : "";
        std::ifstream in(path);
        copyOut(ptr, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), 1024);
        return path.empty() ? 0 : 1;
    }
    if (value == kFileVersion) {
        CResourceInfo info;
        info.getFileVersion(static_cast<char*>(ptr));
        return 1;
    }
    return 0;
}

bool TestEffect::getEffectName(char* text) {
    std::strcpy(text, TEST_EFFECT_NAME);
    return true;
}

}  // namespace test_effect

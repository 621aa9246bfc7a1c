/*
 * Turns host requests into reads and writes of the parameter table and passes parameter and sample
 * rate changes on to the editor when it is a CEditorSeam. Audio reaches processSamples only while
 * m_bAlgoReady is set. Sample rate, block size and speaker arrangement are recorded next to their
 * previous state, and hostChanged compares the two to tell whether a new algorithm is due. The
 * derived class supplies the table, so the parameter methods check m_pOpcodes for null before
 * using it.
 */
#include "pluginlib/CPluginBasis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "hyx/AEffEditor.h"
#include "pluginlib/CEditorSeam.h"
#include "pluginlib/CPresetControl.h"
#include "pluginlib/PluginLibAlert.h"
#include "pluginlib/PluginLibGui.h"
#include "pluginlib/Version.h"

namespace {

constexpr int32_t kWheelVendor = hyxFourCC("kvCA");
constexpr int32_t kWheelCall = hyxFourCC("Whee");
constexpr float kAutomationStepLimit = 5.0f;  // parameters with fewer steps also report their old value

void copyName(char* text, const char* name) {
    if (text == nullptr) return;
    size_t length = strnlen(name, kHyxNameBytes - 1);
    std::memcpy(text, name, length);
    text[length] = 0;
}

}  // namespace

CPluginBasis::CPluginBasis(HyxHostCallback host, int32_t inputCount, int32_t outputCount, int32_t uniqueId,
                           int32_t hostParameterCount, int32_t parameterCount, int32_t programCount)
    : AudioEffectX(host, programCount, hostParameterCount), m_nHostParameters(hostParameterCount),
      m_nParameters(parameterCount), m_nConnectedInputs(inputCount), m_nConnectedOutputs(outputCount) {
    setUniqueID(uniqueId);
    setNumInputs(inputCount);
    setNumOutputs(outputCount);
    canMono(true);
    canProcessReplacing(true);
    programsAreChunks(true);
    m_nCurProgram = 0;
    PluginLib::checkConsistency(standardLib::version);
}

// The derived object is already destroyed here, and the table it owns may be gone with it, so
// m_pOpcodes must not be used.
CPluginBasis::~CPluginBasis() { delete m_pPresetControl; }

// Null without an editor and also for an editor of another type, so callers test the result before
// each use.
CEditorSeam* CPluginBasis::editorSeam() const { return dynamic_cast<CEditorSeam*>(m_pEditor); }

void CPluginBasis::setParameter(int32_t index, float value) {
    if (m_pOpcodes == nullptr || index < 0 || index >= m_pOpcodes->getNumParams()) return;
    float handedOn = value;
    if (index < m_nHostParameters) {
        // The clamp after the conversion is needed because rounding to a step can pass the
        // maximum: with range 0..1 and step 0.6, host 1 gives 1.67 steps, rounds to 2 and yields
        // 1.2, which is brought back to 1.
        float native = std::isfinite(value)
                           ? m_pOpcodes->sanitizeNative(
                                 index, m_pOpcodes->transformFromHYXval(index, std::clamp(value, 0.0f, 1.0f)))
                           : m_pOpcodes->getParamInfo(index)->defaultValue;
        m_pOpcodes->setParamValue(index, native);
        handedOn = m_pOpcodes->transformToHYXval(index, native);  // lands on the parameter's steps
    } else {
        handedOn = m_pOpcodes->sanitizeNative(index, value);
        m_pOpcodes->setParamValue(index, handedOn);
    }
    // The editor gets the value as stored, not as sent, so its control shows the step the
    // parameter landed on.
    if (CEditorSeam* seam = editorSeam()) seam->setParameter(index, handedOn);
}

float CPluginBasis::getParameter(int32_t index) {
    if (m_pOpcodes == nullptr) return 0;
    return index < m_nHostParameters ? m_pOpcodes->showParamValueHYX(index) : m_pOpcodes->showParamValue(index);
}

void CPluginBasis::setParameterAutomated(int32_t index, float value) {
    if (m_pOpcodes == nullptr || m_pOpcodes->getParamInfo(index) == nullptr) return;
    // A continuous parameter has 0 steps and therefore passes this test too. The stored value must
    // go out before the base class takes over the new one.
    if (m_pOpcodes->getNumSteps(index) < kAutomationStepLimit) {
        callHost(kHyxHostAutomate, index, 0, nullptr, m_pOpcodes->getParamValueHYX(index));
    }
    AudioEffect::setParameterAutomated(index, value);
}

void CPluginBasis::getParameterLabel(int32_t index, char* text) {
    const stParameterInfo* info = m_pOpcodes != nullptr ? m_pOpcodes->getParamInfo(index) : nullptr;
    copyName(text, info != nullptr ? info->label : "");
}

void CPluginBasis::getParameterName(int32_t index, char* text) {
    const stParameterInfo* info = m_pOpcodes != nullptr ? m_pOpcodes->getParamInfo(index) : nullptr;
    copyName(text, info != nullptr ? info->name : "");
}

void CPluginBasis::getParameterDisplay(int32_t index, char* text) {
    if (text == nullptr) return;
    if (m_pOpcodes == nullptr || m_pOpcodes->getParamInfo(index) == nullptr) {
        *text = 0;
        return;
    }
    float2string(m_pOpcodes->showParamValue(index), text);
}

// The number is native even for a parameter the host sees as 0..1, so no host conversion takes
// place. A null text stores nothing.
bool CPluginBasis::string2parameter(int32_t index, const char* text) {
    if (text == nullptr) return true;
    if (m_pOpcodes == nullptr || m_pOpcodes->getParamInfo(index) == nullptr) return false;
    float number = 0;
    if (!PluginLib::readNumber(text, number)) return false;
    m_pOpcodes->setParamValue(index, m_pOpcodes->sanitizeNative(index, number));
    return true;
}

// The last argument tells processSamples which of the two host calls it serves.
void CPluginBasis::process(float** inputs, float** outputs, int32_t sampleFrames) {
    if (m_bAlgoReady) processSamples(inputs, outputs, sampleFrames, true);
}

void CPluginBasis::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
    if (m_bAlgoReady) processSamples(inputs, outputs, sampleFrames, false);
}

void CPluginBasis::setSampleRate(float sampleRate) {
    // The old rate is kept before initAlgo runs, so that a hostChanged call made from there can
    // still see the difference.
    m_fLastSampleRate = m_fSampleRate;
    m_fSampleRate = sampleRate;
    initAlgo();
    if (CEditorSeam* seam = editorSeam()) seam->setSampleRate(sampleRate);
}

void CPluginBasis::setBlockSize(int32_t blockSize) {
    // Without this return a repeated call would erase a pending change: after 512 to 256, a second
    // 256 would set m_nLastBlockSize to 256 as well and hostChanged would see no difference.
    if (blockSize == m_nBlockSize) return;
    m_nLastBlockSize = m_nBlockSize;
    m_nBlockSize = blockSize;
}

bool CPluginBasis::setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output) {
    if (input == nullptr || output == nullptr) return false;
    m_nConnectedInputs = input->channelCount;
    m_nConnectedOutputs = output->channelCount;
    // The flag makes the next hostChanged report a change whatever the counts are; that call then
    // replaces both counts with the connected pins.
    m_bArrangementChanged = 1;
    return true;
}

bool CPluginBasis::getVendorString(char* text) {
    if (text != nullptr) std::strcpy(text, "Teskaro");
    return true;
}

intptr_t CPluginBasis::vendorSpecific(int32_t index, intptr_t value, void*, float opt) {
    if (m_bWheel && m_pEditor != nullptr && index == kWheelVendor && value == kWheelCall) {
        return m_pEditor->onWheel(opt) ? 1 : 0;
    }
    return 0;
}

bool CPluginBasis::isHostLumvane() {
    char product[256] = {};
    getHostProductString(product);
    // Together with the zeroed buffer this gives the comparison a terminated string, whether the
    // host call wrote nothing or filled all 256 bytes.
    product[sizeof(product) - 1] = 0;
    return PluginLib::_strnicmp(product, "Lumvane", 7) == 0;
}

int32_t CPluginBasis::onKeyDown(HyxKeyCode& key) {
    return m_bPresetKeys && m_pPresetControl != nullptr ? m_pPresetControl->checkKeys(key) : 0;
}

bool CPluginBasis::initialize() {
    initUI();
    return true;
}

// A single pin counts as connected; otherwise the highest pin the host reports connected, plus one.
int32_t CPluginBasis::highestConnectedPin(int32_t pins, bool (AudioEffect::*isConnected)(int32_t)) {
    if (pins == 1) return 1;
    int32_t connected = 0;
    for (int32_t i = 0; i < pins; ++i) {
        // Gaps count as connected: with pins 0 and 2 of four in use the result is 3. The loop runs
        // to the end because the highest pin decides.
        if ((this->*isConnected)(i)) connected = i + 1;
    }
    return connected;
}

int32_t CPluginBasis::getInChannelsConnected() {
    return highestConnectedPin(m_entryRecord.inputCount, &AudioEffect::isInputConnected);
}

int32_t CPluginBasis::getOutChannelsConnected() {
    return highestConnectedPin(m_entryRecord.outputCount, &AudioEffect::isOutputConnected);
}

// Reports a change once: on true the current state becomes the remembered one, so the caller must
// act on that answer. While m_bAlgoReady is 0 it answers true on every call.
bool CPluginBasis::hostChanged() {
    int32_t inputs = getInChannelsConnected();
    int32_t outputs = getOutChannelsConnected();
    if (m_bAlgoReady && inputs == m_nConnectedInputs && outputs == m_nConnectedOutputs && !m_bArrangementChanged &&
        m_fSampleRate == m_fLastSampleRate && m_nBlockSize == m_nLastBlockSize) {
        return false;
    }
    m_fLastSampleRate = m_fSampleRate;
    m_nLastBlockSize = m_nBlockSize;
    m_bArrangementChanged = 0;
    m_nConnectedInputs = inputs;
    m_nConnectedOutputs = outputs;
    return true;
}

void CPluginBasis::convertEndian(uint32_t* word) {
    if (word == nullptr) return;
    // Reverses the four bytes, 0x11223344 becoming 0x44332211; a second call restores the word.
    uint32_t w = *word;
    *word = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

void CPluginBasis::convertEndianArray(uint32_t* words, int32_t byteCount) {
    // A byte count that is not a multiple of 4 leaves the whole array unconverted, not just its
    // tail.
    if (words == nullptr || byteCount <= 0 || byteCount % 4 != 0) return;
    for (int32_t i = 0; i < byteCount / 4; ++i) convertEndian(&words[i]);
}

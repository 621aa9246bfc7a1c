/*
 * Extends the effect's dispatcher with a second opcode range and gives the effect methods for
 * calling its host. An opcode in the range is unpacked into typed arguments for a virtual method,
 * whose bool answer usually becomes 1 or 0; other opcodes go to the AudioEffect dispatcher. In the
 * other direction, wrappers pack their arguments into the index, value, pointer and float words of
 * callHost. Without a host callback callHost answers 0, so the wrappers then yield zero, false or
 * null, except where they return the effect's own state.
 */
#include "hyx/AudioEffectX.h"

#include "hyx/AEffEditor.h"
#include "hyx/HostValue.h"

namespace {

// Opcodes of this range whose pointer the effect reads or writes; a null pointer there is answered with 0.
bool needsPointer(int32_t opcode) {
    // Opcodes missing from this list hand a null pointer on, among them events, string conversion,
    // offline tasks and variable I/O, so overrides of those methods must check it themselves.
    // kHyxSetSpeakerArrangement makes its own test in the switch.
    switch (opcode) {
        case kHyxGetProgramNameIndexed:
        case kHyxGetInputProperties:
        case kHyxGetOutputProperties:
        case kHyxGetEffectName:
        case kHyxGetErrorText:
        case kHyxGetVendorString:
        case kHyxGetProductString:
        case kHyxCanDo:
        case kHyxGetParameterProperties:
        case kHyxGetMidiProgramName:
        case kHyxGetCurrentMidiProgram:
        case kHyxGetMidiProgramCategory:
        case kHyxGetMidiKeyName: return true;
        default: return false;
    }
}

// Unpacks a key event from three words: the index, the low byte of value, and opt converted to an
// integer. A value of 0x141 gives the virtual key 0x41, and an opt of 2.0 gives the modifier 2.
HyxKeyCode keyCodeOf(int32_t index, intptr_t value, float opt) {
    HyxKeyCode key{};
    key.character = index;
    key.virtualKey = static_cast<uint8_t>(value & 0xFF);
    key.modifier = static_cast<uint8_t>(hyxToInt32(opt) & 0xFF);
    return key;
}

// The pins of an arrangement must exist: a count above the effect's pins (or below zero) is refused.
bool fitsPins(const HyxSpeakerArrangement* arrangement, int32_t pins) {
    // The pointer must already be known to be non-null. With 2 pins, counts 0 to 2 pass, while 3
    // and -1 fail.
    return arrangement->channelCount >= 0 && arrangement->channelCount <= pins;
}

}  // namespace

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    // Both ends of the range belong to this class. Opcodes above it also go to the base, whose
    // switches answer 0 to those they do not know.
    if (opcode < kHyxProcessEvents || opcode > kHyxEndSetProgram) {
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
    if (ptr == nullptr && needsPointer(opcode)) return 0;
    switch (opcode) {
        case kHyxProcessEvents: return processEvents(static_cast<HyxEvents*>(ptr));
        case kHyxCanParameterBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case kHyxString2Parameter: return string2parameter(index, static_cast<const char*>(ptr)) ? 1 : 0;
        case kHyxGetNumCategories: return getNumCategories();
        case kHyxGetProgramNameIndexed:
            // The words cross over: value becomes the first argument and index the second.
            return getProgramNameIndexed(hyxNarrow(value), index, static_cast<char*>(ptr)) ? 1 : 0;
        case kHyxCopyProgram: return copyProgram(index) ? 1 : 0;
        // The method returns nothing, so the answer is 1 even when the effect ignores the call, as
        // the default does.
        case kHyxInputConnected: inputConnected(index, value != 0); return 1;
        case kHyxOutputConnected: outputConnected(index, value != 0); return 1;
        case kHyxGetInputProperties: return getInputProperties(index, static_cast<HyxPinProperties*>(ptr)) ? 1 : 0;
        case kHyxGetOutputProperties: return getOutputProperties(index, static_cast<HyxPinProperties*>(ptr)) ? 1 : 0;
        // Keeps the low byte of an override's answer: 2 stays 2, and 258 would become 2 as well.
        case kHyxGetPlugCategory: return getPlugCategory() & 0xFF;
        case kHyxReportCurrentPosition: return reportCurrentPosition();
        case kHyxReportDestinationBuffer: return reinterpret_cast<intptr_t>(reportDestinationBuffer());
        case kHyxOfflineNotify:
            return offlineNotify(static_cast<HyxAudioFile*>(ptr), hyxNarrow(value), index != 0) ? 1 : 0;
        case kHyxOfflinePrepare: return offlinePrepare(static_cast<HyxOfflineTask*>(ptr), hyxNarrow(value)) ? 1 : 0;
        case kHyxOfflineRun: return offlineRun(static_cast<HyxOfflineTask*>(ptr), hyxNarrow(value)) ? 1 : 0;
        case kHyxProcessVariableIo: return processVariableIo(static_cast<HyxVariableIo*>(ptr)) ? 1 : 0;
        case kHyxSetSpeakerArrangement: {
            auto* input = reinterpret_cast<HyxSpeakerArrangement*>(value);  // the input travels in the value word
            auto* output = static_cast<HyxSpeakerArrangement*>(ptr);
            // Both pointers are tested here because fitsPins reads through them.
            if (input == nullptr || output == nullptr) return 0;
            // The limits are the record's counts at the time of the call, so setNumInputs and
            // setNumOutputs change what is accepted. With the constructor's single input, a
            // two-channel input arrangement is refused before the effect sees it.
            if (!fitsPins(input, m_entryRecord.inputCount) || !fitsPins(output, m_entryRecord.outputCount)) return 0;
            return setSpeakerArrangement(input, output) ? 1 : 0;
        }
        case kHyxSetBlockSizeAndSampleRate: setBlockSizeAndSampleRate(hyxNarrow(value), opt); return 1;
        case kHyxSetBypass: return setBypass(value != 0) ? 1 : 0;
        case kHyxGetEffectName: return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
        case kHyxGetErrorText: return getErrorText(static_cast<char*>(ptr)) ? 1 : 0;
        case kHyxGetVendorString: return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
        case kHyxGetProductString: return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
        case kHyxGetVendorVersion: return getVendorVersion();
        case kHyxVendorSpecific: return vendorSpecific(index, value, ptr, opt);
        // The number is passed on unchanged, so an override can answer with more than yes and no.
        case kHyxCanDo: return canDo(static_cast<const char*>(ptr));
        case kHyxGetTailSize: return getGetTailSize();
        case kHyxIdle: return fxIdle();
        case kHyxGetIcon: return reinterpret_cast<intptr_t>(getIcon());
        case kHyxSetViewPosition: return setViewPosition(index, hyxNarrow(value)) ? 1 : 0;
        case kHyxGetParameterProperties:
            return getParameterProperties(index, static_cast<HyxParameterProperties*>(ptr)) ? 1 : 0;
        // Inverted: 0 tells the host that keys are required. The default false therefore answers
        // 1.
        case kHyxKeysRequired: return keysRequired() ? 0 : 1;
        case kHyxGetVersion: return getHyxVersion();
        case kHyxEditorKeyDown:
        case kHyxEditorKeyUp: {
            if (m_pEditor == nullptr) return 0;
            HyxKeyCode key = keyCodeOf(index, value, opt);
            return opcode == kHyxEditorKeyDown ? m_pEditor->onKeyDown(key) : m_pEditor->onKeyUp(key);
        }
        case kHyxEditorSetKnobMode: return m_pEditor != nullptr ? m_pEditor->setKnobMode(hyxNarrow(value)) : 0;
        case kHyxGetMidiProgramName: return getMidiProgramName(index, static_cast<MidiProgramName*>(ptr));
        case kHyxGetCurrentMidiProgram: return getCurrentMidiProgram(index, static_cast<MidiProgramName*>(ptr));
        case kHyxGetMidiProgramCategory: return getMidiProgramCategory(index, static_cast<MidiProgramCategory*>(ptr));
        case kHyxHasMidiProgramsChanged: return hasMidiProgramsChanged(index) ? 1 : 0;
        case kHyxGetMidiKeyName: return getMidiKeyName(index, static_cast<MidiKeyName*>(ptr)) ? 1 : 0;
        case kHyxBeginSetProgram: return beginSetProgram() ? 1 : 0;
        case kHyxEndSetProgram: return endSetProgram() ? 1 : 0;
        default: return 0;
    }
}

void AudioEffectX::wantEvents(int32_t filter) { callHost(kHyxHostWantEvents, 0, filter); }

HyxTransportInfo* AudioEffectX::getTimeInfo(int32_t filter) {
    // Null without a callback or when the host answers 0, so callers must test it before reading.
    return reinterpret_cast<HyxTransportInfo*>(callHost(kHyxHostGetTime, 0, filter));
}

int32_t AudioEffectX::tempoAt(int32_t position) { return hyxNarrow(callHost(kHyxHostTempoAt, 0, position)); }

int32_t AudioEffectX::getNumAutomatableParameters() { return hyxNarrow(callHost(kHyxHostGetNumAutomatableParameters)); }

int32_t AudioEffectX::getParameterQuantization() { return hyxNarrow(callHost(kHyxHostGetParameterQuantization)); }

// The opcode carries no figures, so new pin counts belong in the record before this call.
bool AudioEffectX::ioChanged() { return callHost(kHyxHostIoChanged) != 0; }

bool AudioEffectX::needIdle() { return callHost(kHyxHostNeedIdle) != 0; }

bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
    return callHost(kHyxHostSizeWindow, width, height) != 0;
}

double AudioEffectX::updateSampleRate() {
    // The callback's answer is dropped. A host that reacts by sending kHyxSetSampleRate from
    // inside the callback changes m_fSampleRate before the next line reads it; otherwise the
    // previous rate comes back.
    callHost(kHyxHostGetSampleRate);
    return m_fSampleRate;
}

int32_t AudioEffectX::updateBlockSize() {
    // Works like updateSampleRate: a kHyxSetBlockSize sent from inside the callback is seen by the
    // return below.
    callHost(kHyxHostGetBlockSize);
    return m_nBlockSize;
}

int32_t AudioEffectX::getInputLatency() { return hyxNarrow(callHost(kHyxHostGetInputLatency)); }

int32_t AudioEffectX::getOutputLatency() { return hyxNarrow(callHost(kHyxHostGetOutputLatency)); }

// The pin argument is not passed on.
AEffect* AudioEffectX::getPreviousPlug(int32_t) {
    return reinterpret_cast<AEffect*>(callHost(kHyxHostGetPreviousPlug));
}

// The argument is dropped here too, and the answer is null without a callback.
AEffect* AudioEffectX::getNextPlug(int32_t) { return reinterpret_cast<AEffect*>(callHost(kHyxHostGetNextPlug)); }

// Follows the flag that isSynth sets: 2 when it is set, 0 when not. The flag must therefore be
// right before the host asks.
int32_t AudioEffectX::getPlugCategory() { return (m_entryRecord.flags & kHyxFlagIsSynth) != 0 ? 2 : 0; }

int32_t AudioEffectX::willProcessReplacing() { return hyxNarrow(callHost(kHyxHostWillReplaceOrAccumulate)); }

int32_t AudioEffectX::getCurrentProcessLevel() { return hyxNarrow(callHost(kHyxHostGetCurrentProcessLevel)); }

int32_t AudioEffectX::getAutomationState() { return hyxNarrow(callHost(kHyxHostGetAutomationState)); }

bool AudioEffectX::offlineRead(HyxOfflineTask* task, HyxOfflineOption* option, bool readSource) {
    // Index is 1 to read the source and 0 otherwise. The option travels in the value word because
    // the pointer word already holds the task.
    return callHost(kHyxHostOfflineRead, readSource ? 1 : 0, reinterpret_cast<intptr_t>(option), task) != 0;
}

bool AudioEffectX::offlineWrite(HyxOfflineTask* task, HyxOfflineOption* option) {
    return callHost(kHyxHostOfflineWrite, 0, reinterpret_cast<intptr_t>(option), task) != 0;
}

bool AudioEffectX::offlineStart(HyxAudioFile* files, int32_t audioFiles, int32_t newAudioFiles) {
    // The counts swap places: newAudioFiles goes into index and audioFiles into value.
    return callHost(kHyxHostOfflineStart, newAudioFiles, audioFiles, files) != 0;
}

int32_t AudioEffectX::offlineGetCurrentPass() { return callHost(kHyxHostOfflineGetCurrentPass) != 0 ? 1 : 0; }

int32_t AudioEffectX::offlineGetCurrentMetaPass() { return callHost(kHyxHostOfflineGetCurrentMetaPass) != 0 ? 1 : 0; }

intptr_t AudioEffectX::setOutputSamplerate(float sampleRate) {
    return callHost(kHyxHostSetOutputSampleRate, 0, 0, nullptr, sampleRate);
}

HyxSpeakerArrangement* AudioEffectX::getInputSpeakerArrangement() {
    return reinterpret_cast<HyxSpeakerArrangement*>(callHost(kHyxHostGetInputSpeakerArrangement));
}

HyxSpeakerArrangement* AudioEffectX::getOutputSpeakerArrangement() {
    return reinterpret_cast<HyxSpeakerArrangement*>(callHost(kHyxHostGetOutputSpeakerArrangement));
}

// Without a callback the buffer is not written, so its content counts only when the answer is
// true.
bool AudioEffectX::getHostVendorString(char* text) { return callHost(kHyxHostGetVendorString, 0, 0, text) != 0; }

bool AudioEffectX::getHostProductString(char* text) { return callHost(kHyxHostGetProductString, 0, 0, text) != 0; }

int32_t AudioEffectX::getHostVendorVersion() { return hyxNarrow(callHost(kHyxHostGetVendorVersion)); }

intptr_t AudioEffectX::hostVendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    // The words and the answer pass through unchanged; the answer keeps its full pointer width.
    return callHost(kHyxHostVendorSpecific, index, value, ptr, opt);
}

int32_t AudioEffectX::canHostDo(const char* text) {
    // The cast is needed because callHost takes a non-const pointer; nothing in this method writes
    // through it.
    return callHost(kHyxHostCanDo, 0, 0, const_cast<char*>(text)) != 0 ? 1 : 0;
}

int32_t AudioEffectX::getHostLanguage() { return hyxNarrow(callHost(kHyxHostGetLanguage)); }

void* AudioEffectX::openWindow(HyxWindow* window) {
    return reinterpret_cast<void*>(callHost(kHyxHostOpenWindow, 0, 0, window));
}

bool AudioEffectX::closeWindow(HyxWindow* window) { return callHost(kHyxHostCloseWindow, 0, 0, window) != 0; }

void* AudioEffectX::getDirectory() { return reinterpret_cast<void*>(callHost(kHyxHostGetDirectory)); }

bool AudioEffectX::updateDisplay() { return callHost(kHyxHostUpdateDisplay) != 0; }

bool AudioEffectX::getSpeakerArrangement(HyxSpeakerArrangement** input, HyxSpeakerArrangement** output) {
    // Both results are cleared, so a caller that ignores the false answer finds null and not a
    // stale pointer. Either argument may be null.
    if (input != nullptr) *input = nullptr;
    if (output != nullptr) *output = nullptr;
    return false;
}

// No state is kept here, so matching this call with endEdit for the same index is up to the
// caller.
bool AudioEffectX::beginEdit(int32_t index) { return callHost(kHyxHostBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(int32_t index) { return callHost(kHyxHostEndEdit, index) != 0; }

bool AudioEffectX::openFileSelector(HyxFileSelect* selector) {
    return selector != nullptr && callHost(kHyxHostOpenFileSelector, 0, 0, selector) != 0;
}

/*
 * Turns calls through a plain C record into virtual calls on an effect object, and turns numbers
 * into fixed-width display text. The constructor stores the object's address and the entry
 * functions in its embedded record; each entry recovers the object from there and forwards the
 * call. The virtual dispatcher refuses null pointers first, then serves effect opcodes and last
 * the editor's. Calls to the host go the other way, through callHost with the same record.
 */
#include "hyx/AudioEffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "hyx/AEffEditor.h"
#include "hyx/HostValue.h"

namespace {

constexpr int kDisplayChars = 8;
// Exactly eight characters, so copying sizeof bytes writes nine with the terminator and fills the
// caller's buffer to its end; a longer text would overrun it.
constexpr char kHugeText[] = " Huge!  ";
constexpr char kNotANumberText[] = "   NaN  ";

AudioEffect* effectOf(AEffect* record) {
    // The constructor stores an AudioEffect pointer in this field, and the cast back has to name
    // that same type.
    return record != nullptr ? static_cast<AudioEffect*>(record->object) : nullptr;
}

// Opcodes whose pointer the effect reads or writes; a null pointer there is answered with 0.
bool needsPointer(int32_t opcode) {
    // Editor open and draw are left out, so a null pointer in those calls reaches the editor.
    switch (opcode) {
        case kHyxSetProgramName:
        case kHyxGetProgramName:
        case kHyxGetParameterLabel:
        case kHyxGetParameterDisplay:
        case kHyxGetParameterName:
        case kHyxEditorGetRect:
        case kHyxGetChunk:
        case kHyxSetChunk: return true;
        default: return false;
    }
}

}  // namespace

AudioEffect::AudioEffect(HyxHostCallback host, int32_t programCount, int32_t parameterCount)
    : m_pHostCallback(host), m_nPrograms(programCount), m_nParams(parameterCount) {
    // Clears the fields not set below, among them the flags, the initial delay and the quality
    // values, so it has to come before the assignments.
    std::memset(&m_entryRecord, 0, sizeof(m_entryRecord));
    m_entryRecord.magic = kHyxMagic;
    m_entryRecord.dispatcher = &dispatchEffectClass;
    m_entryRecord.process = &processClass;
    m_entryRecord.setParameter = &setParameterClass;
    m_entryRecord.getParameter = &getParameterClass;
    m_entryRecord.programCount = programCount;
    m_entryRecord.parameterCount = parameterCount;
    m_entryRecord.inputCount = 1;
    m_entryRecord.outputCount = 2;
    m_entryRecord.ioRatio = 1.0f;
    m_entryRecord.object = this;
    m_entryRecord.uniqueId = kHyxNoUniqueId;
    m_entryRecord.version = 1;
    // Stored whatever the flags say: kHyxFlagCanReplacing stays clear until
    // canProcessReplacing(true), and the base processReplacing leaves the outputs untouched.
    m_entryRecord.processReplacing = &processClassReplacing;
}

// Runs after the derived destructors, so the editor's destructor must not reach back into derived
// members. Deleting null does nothing.
AudioEffect::~AudioEffect() { delete m_pEditor; }

void AudioEffect::setEditor(AEffEditor* editor) {
    m_pEditor = editor;
    setFlag(kHyxFlagHasEditor, editor != nullptr);
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
    // Stored first, so a host that reads the parameter back during the callback gets the new
    // value.
    setParameter(index, value);
    callHost(kHyxHostAutomate, index, 0, nullptr, value);
}

void AudioEffect::getProgramName(char* name) {
    if (name != nullptr) *name = 0;
}

void AudioEffect::getParameterLabel(int32_t, char* text) {
    if (text != nullptr) *text = 0;
}

void AudioEffect::getParameterDisplay(int32_t, char* text) {
    if (text != nullptr) *text = 0;
}

void AudioEffect::getParameterName(int32_t, char* text) {
    if (text != nullptr) *text = 0;
}

int32_t AudioEffect::getChunk(void**, bool) { return 0; }

int32_t AudioEffect::setChunk(const void*, int32_t, bool) { return 0; }

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    if (ptr == nullptr && needsPointer(opcode)) return 0;
    switch (opcode) {
        case kHyxOpen: open(); return 0;
        case kHyxClose: close(); return 0;
        case kHyxSetProgram:
            // Compared at full pointer width before the cast, so a large 64-bit value cannot wrap
            // into the range. With 4 programs, 0 to 3 pass; other values leave the program
            // unchanged.
            if (value >= 0 && value < m_nPrograms) setProgram(static_cast<int32_t>(value));
            return 0;
        case kHyxGetProgram: return getProgram();
        case kHyxSetProgramName: setProgramName(static_cast<const char*>(ptr)); return 0;
        case kHyxGetProgramName: getProgramName(static_cast<char*>(ptr)); return 0;
        case kHyxGetParameterLabel: getParameterLabel(index, static_cast<char*>(ptr)); return 0;
        case kHyxGetParameterDisplay: getParameterDisplay(index, static_cast<char*>(ptr)); return 0;
        case kHyxGetParameterName: getParameterName(index, static_cast<char*>(ptr)); return 0;
        case kHyxGetVu: return hyxToInt32(static_cast<double>(getVu()) * 32767.0);
        case kHyxSetSampleRate: setSampleRate(opt); return 0;
        case kHyxSetBlockSize: setBlockSize(hyxNarrow(value)); return 0;
        case kHyxSuspendResume:
            if (value == 0) {
                suspend();
            } else {
                resume();
            }
            return 0;
        case kHyxIdentify: return kHyxIdentity;
        case kHyxGetChunk: return getChunk(static_cast<void**>(ptr), index != 0);
        case kHyxSetChunk:
            // A size that does not fit 32 bits is no size at all.
            if (value != hyxNarrow(value)) return 0;
            return setChunk(ptr, static_cast<int32_t>(value), index != 0);
        default: break;
    }
    // Opcodes not handled above arrive here, editor ones and unknown ones alike; without an editor
    // they answer 0.
    if (m_pEditor == nullptr) return 0;
    switch (opcode) {
        case kHyxEditorGetRect: return m_pEditor->getRect(static_cast<ERect**>(ptr));
        case kHyxEditorOpen: return m_pEditor->open(ptr);
        case kHyxEditorClose: m_pEditor->close(); return 0;
        case kHyxEditorDraw: m_pEditor->draw(static_cast<ERect*>(ptr)); return 0;
        case kHyxEditorMouse: return m_pEditor->mouse(index, hyxNarrow(value));
        case kHyxEditorKey: return m_pEditor->key(hyxNarrow(value));
        case kHyxEditorIdle: m_pEditor->idle(); return 0;
        case kHyxEditorTop: m_pEditor->top(); return 0;
        case kHyxEditorSleep: m_pEditor->sleep(); return 0;
        default: return 0;
    }
}

int32_t AudioEffect::getMasterVersion() {
    int32_t version = hyxNarrow(callHost(kHyxHostVersion));
    return version == 0 ? 1 : version;
}

int32_t AudioEffect::getCurrentUniqueId() { return hyxNarrow(callHost(kHyxHostCurrentId)); }

void AudioEffect::masterIdle() { callHost(kHyxHostIdle); }

// The value word tells the sides apart: 0 asks about an input, 1 about an output.
bool AudioEffect::isInputConnected(int32_t input) { return callHost(kHyxHostPinConnected, input, 0) == 0; }

bool AudioEffect::isOutputConnected(int32_t output) { return callHost(kHyxHostPinConnected, output, 1) == 0; }

// Sign, point and integer digits are counted first, and the fraction fills what is left of eight
// characters, cut off and not rounded. -2.5 uses 3, which leaves five fraction digits: "-2.50000".
// 1234567 uses all 8 and becomes "1234567." with no fraction.
void AudioEffect::float2string(float value, char* text) {
    if (text == nullptr) return;
    double v = value;
    // NaN has to be caught first: it compares false with both limits below and would reach the
    // cast to int, which is undefined for it.
    if (std::isnan(v)) {
        std::memcpy(text, kNotANumberText, sizeof(kNotANumberText));
        return;
    }
    bool negative = v < 0;
    int used = 1;  // the decimal point
    if (negative) {
        v = -v;
        ++used;
        // The minus sign takes one place, so this limit is one digit shorter than the positive
        // one. Infinity exceeds either limit and ends in the same text.
        if (v > 9999999.0) {
            std::memcpy(text, kHugeText, sizeof(kHugeText));
            return;
        }
    } else if (v > 99999999.0) {
        std::memcpy(text, kHugeText, sizeof(kHugeText));
        return;
    }

    // Integer digits, written from the right; the budget of 8 characters drops leading digits of values
    // that no parameter of the system reaches.
    char digits[kDisplayChars];
    int digitCount = 0;
    double integer = std::floor(v);
    // Runs at least once, so 0.25 gets its leading zero and reads "0.250000".
    do {
        digits[digitCount++] = static_cast<char>('0' + static_cast<int>(std::fmod(integer, 10.0)));
        ++used;
        integer = std::floor(integer / 10.0);
    } while (integer >= 1.0 && used < kDisplayChars);

    char* out = text;
    if (negative) *out++ = '-';
    while (digitCount > 0) *out++ = digits[--digitCount];
    *out++ = '.';

    int fractionDigits = kDisplayChars - used;
    if (fractionDigits > 0) {
        double f = std::fmod(v, 1.0) * std::pow(10.0, fractionDigits);
        for (int i = fractionDigits - 1; i >= 0; --i) {
            int digit = 0;
            if (f > 0) {
                digit = static_cast<int>(std::fmod(f, 10.0));
                f /= 10.0;
            }
            out[i] = static_cast<char>('0' + digit);
        }
        out += fractionDigits;
    }
    *out = 0;
}

void AudioEffect::long2string(int32_t value, char* text) {
    if (text == nullptr) return;
    if (value >= 100000000) {
        std::memcpy(text, kHugeText, sizeof(kHugeText));
        return;
    }
    char buffer[16];
    // At least seven wide: 42 gets five blanks in front, and its terminator lies within the eight
    // bytes copied. 12345678 fills all eight and needs the terminator written separately.
    std::snprintf(buffer, sizeof(buffer), "%7d", static_cast<int>(value));
    std::memcpy(text, buffer, kDisplayChars);
    text[kDisplayChars] = 0;
}

// A ratio of 1 gives 0 dB, shown as "0.000000". Zero and negative input never reach log10; NaN
// fails the comparison and goes on to float2string, which has a text for it.
void AudioEffect::dB2string(float value, char* text) {
    if (text == nullptr) return;
    if (value <= 0) {
        // Minus infinity; 0xB0 is the infinity sign of the Mac OS Roman character set.
        const char minusInfinity[] = {' ', ' ', ' ', '-', static_cast<char>(0xB0), ' ', ' ', ' ', 0};
        std::memcpy(text, minusInfinity, sizeof(minusInfinity));
        return;
    }
    float2string(static_cast<float>(20.0 * std::log10(static_cast<double>(value))), text);
}

// Turns a period in samples into a frequency: 100 samples at a rate of 44100 give "441.0000". A
// period of zero shows as 0 and is not divided by.
void AudioEffect::Hz2string(float samples, char* text) {
    float2string(samples == 0 ? 0.0f : m_fSampleRate / samples, text);
}

// 441 samples at a rate of 44100 give 10, shown as "10.00000".
void AudioEffect::ms2string(float samples, char* text) { float2string(1000.0f * samples / m_fSampleRate, text); }

intptr_t dispatchEffectClass(AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    AudioEffect* effect = effectOf(record);
    if (effect == nullptr) return 0;
    if (opcode == kHyxClose) {
        // close() runs through the dispatcher while the derived object is still whole. The delete
        // then frees the embedded record too, so `record` must not be used after this call. The
        // answer is 1, not the dispatcher's 0.
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void processClass(AEffect* record, float** inputs, float** outputs, int32_t sampleFrames) {
    if (AudioEffect* effect = effectOf(record)) effect->process(inputs, outputs, sampleFrames);
}

void processClassReplacing(AEffect* record, float** inputs, float** outputs, int32_t sampleFrames) {
    if (AudioEffect* effect = effectOf(record)) effect->processReplacing(inputs, outputs, sampleFrames);
}

void setParameterClass(AEffect* record, int32_t index, float value) {
    if (AudioEffect* effect = effectOf(record)) effect->setParameter(index, value);
}

float getParameterClass(AEffect* record, int32_t index) {
    AudioEffect* effect = effectOf(record);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

// The Hyx 2 effect interface as it crosses between separately built bundles: the entry record AEffect, the
// dispatcher and host-callback opcodes, the flags and the records passed with opcodes. Treat it as an ABI:
// fixed-width fields, layouts frozen below, no opcode or flag ever changes meaning.
//
// Call sequence of a host:
//   entry = bundle's "HYXPluginMain" (or "main_macho"); record = entry(hostCallback)   (null: no plug-in)
//   dispatcher(open) -> set sample rate, block size, speaker arrangements -> resume (suspend/resume value 1)
//   -> process / processReplacing / variable-I/O processing, parameter calls, editor calls
//   -> suspend (value 0) -> dispatcher(close); the record dies with the effect at close.
// Every call runs on the caller's thread; editor opcodes come from the host's event thread.
//
// 64-bit form: pointers are 8 bytes, so the dispatcher's value argument, its answer, the host callback's
// value and answer and the host's reserved word are intptr_t; records without pointers keep the byte
// layouts of the interface (ERect, HyxKeyCode, HyxSpeakerEntry, HyxSpeakerArrangement, HyxTransportInfo).
// Header usable from C++17 on.
#pragma once

#include <cstddef>
#include <cstdint>

struct AEffect;

// The host callback: (the effect's own record, opcode, index, value, ptr, opt). Unknown opcodes answer 0.
using HyxHostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                     float opt);
using HyxDispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                       float opt);
using HyxProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using HyxSetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using HyxGetParameterProc = float (*)(AEffect* effect, int32_t index);
// A bundle's entry function, exported as "main_macho" and "HYXPluginMain".
using HyxPluginEntry = AEffect* (*)(HyxHostCallback host);

// Exports an entry function from a bundle executable (everything else in a bundle is hidden).
#define HYX_EXPORT extern "C" __attribute__((visibility("default")))

// A four-character constant as one integer, first character in the most significant byte.
constexpr int32_t hyxFourCC(const char (&code)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(code[3])));
}

constexpr int32_t kHyxMagic = hyxFourCC("HyxP");
constexpr int32_t kHyxIdentity = hyxFourCC("NvEf");    // answer of opcode kHyxIdentify
constexpr int32_t kHyxNoUniqueId = hyxFourCC("NoEf");  // unique id until the plug-in sets its own
constexpr int32_t kHyxInterfaceVersion = 2200;         // what getHyxVersion answers

// Bits of AEffect::flags.
enum : int32_t {
    kHyxFlagHasEditor = 0x1,
    kHyxFlagHasClip = 0x2,
    kHyxFlagHasVu = 0x4,
    kHyxFlagCanMono = 0x8,
    kHyxFlagCanReplacing = 0x10,
    kHyxFlagProgramChunks = 0x20,  // the host saves and loads programs through kHyxGetChunk / kHyxSetChunk
    kHyxFlagIsSynth = 0x100,
    kHyxFlagNoTail = 0x200,
    kHyxFlagAsyncOperation = 0x400,
    kHyxFlagExternalBuffer = 0x800,
};

// Dispatcher opcodes. Arguments not named are ignored; text buffers belong to the caller.
enum : int32_t {
    kHyxOpen = 0,
    kHyxClose = 1,       // the entry point deletes the effect afterwards and answers 1
    kHyxSetProgram = 2,  // value = program
    kHyxGetProgram = 3,
    kHyxSetProgramName = 4,       // ptr = text (read only)
    kHyxGetProgramName = 5,       // ptr = text of kHyxNameBytes
    kHyxGetParameterLabel = 6,    // index, ptr = text of kHyxNameBytes
    kHyxGetParameterDisplay = 7,  // index, ptr = text of kHyxNameBytes
    kHyxGetParameterName = 8,     // index, ptr = text of kHyxNameBytes
    kHyxGetVu = 9,
    kHyxSetSampleRate = 10,  // opt = sample rate
    kHyxSetBlockSize = 11,   // value = block size
    kHyxSuspendResume = 12,  // value 0 suspends, any other value resumes
    kHyxEditorGetRect = 13,  // ptr = ERect**
    kHyxEditorOpen = 14,     // ptr = system window (may be null)
    kHyxEditorClose = 15,
    kHyxEditorDraw = 16,   // ptr = ERect* (may be null)
    kHyxEditorMouse = 17,  // index = x, value = y
    kHyxEditorKey = 18,    // value = key
    kHyxEditorIdle = 19,
    kHyxEditorTop = 20,
    kHyxEditorSleep = 21,
    kHyxIdentify = 22,
    kHyxGetChunk = 23,  // ptr = void**, index 0 = whole bank, otherwise the current program
    kHyxSetChunk = 24,  // ptr = data, value = bytes, index 0 = whole bank
    kHyxProcessEvents = 25,
    kHyxCanParameterBeAutomated = 26,
    kHyxString2Parameter = 27,  // index, ptr = text (read only)
    kHyxGetNumCategories = 28,
    kHyxGetProgramNameIndexed = 29,
    kHyxCopyProgram = 30,
    kHyxInputConnected = 31,
    kHyxOutputConnected = 32,
    kHyxGetInputProperties = 33,
    kHyxGetOutputProperties = 34,
    kHyxGetPlugCategory = 35,
    kHyxReportCurrentPosition = 36,
    kHyxReportDestinationBuffer = 37,
    kHyxOfflineNotify = 38,
    kHyxOfflinePrepare = 39,
    kHyxOfflineRun = 40,
    kHyxProcessVariableIo = 41,          // ptr = HyxVariableIo*
    kHyxSetSpeakerArrangement = 42,      // value = input HyxSpeakerArrangement*, ptr = output one
    kHyxSetBlockSizeAndSampleRate = 43,  // value = block size, opt = sample rate
    kHyxSetBypass = 44,
    kHyxGetEffectName = 45,
    kHyxGetErrorText = 46,
    kHyxGetVendorString = 47,
    kHyxGetProductString = 48,
    kHyxGetVendorVersion = 49,
    kHyxVendorSpecific = 50,  // index, value, ptr, opt as the vendor call defines them
    kHyxCanDo = 51,
    kHyxGetTailSize = 52,
    kHyxIdle = 53,
    kHyxGetIcon = 54,
    kHyxSetViewPosition = 55,
    kHyxGetParameterProperties = 56,
    kHyxKeysRequired = 57,  // answers 1 when the effect does NOT require keys
    kHyxGetVersion = 58,
    kHyxEditorKeyDown = 59,  // index = character, value = virtual key, opt = modifier
    kHyxEditorKeyUp = 60,
    kHyxEditorSetKnobMode = 61,
    kHyxGetMidiProgramName = 62,
    kHyxGetCurrentMidiProgram = 63,
    kHyxGetMidiProgramCategory = 64,
    kHyxHasMidiProgramsChanged = 65,
    kHyxGetMidiKeyName = 66,
    kHyxBeginSetProgram = 67,
    kHyxEndSetProgram = 68,
};

// Host-callback opcodes.
enum : int32_t {
    kHyxHostAutomate = 0,  // index = parameter, opt = value
    kHyxHostVersion = 1,   // answer: interface version (0 counts as 1)
    kHyxHostCurrentId = 2,
    kHyxHostIdle = 3,
    kHyxHostPinConnected = 4,  // index = pin, value 0 input / 1 output; answer 0 = connected
    kHyxHostWantEvents = 6,
    kHyxHostGetTime = 7,  // value = filter; answer: HyxTransportInfo* or 0
    kHyxHostTempoAt = 10,
    kHyxHostGetNumAutomatableParameters = 11,
    kHyxHostGetParameterQuantization = 12,
    kHyxHostIoChanged = 13,
    kHyxHostNeedIdle = 14,
    kHyxHostSizeWindow = 15,  // index = width, value = height
    kHyxHostGetSampleRate = 16,
    kHyxHostGetBlockSize = 17,
    kHyxHostGetInputLatency = 18,
    kHyxHostGetOutputLatency = 19,
    kHyxHostGetPreviousPlug = 20,
    kHyxHostGetNextPlug = 21,
    kHyxHostWillReplaceOrAccumulate = 22,
    kHyxHostGetCurrentProcessLevel = 23,
    kHyxHostGetAutomationState = 24,
    kHyxHostOfflineStart = 25,
    kHyxHostOfflineRead = 26,
    kHyxHostOfflineWrite = 27,
    kHyxHostOfflineGetCurrentPass = 28,
    kHyxHostOfflineGetCurrentMetaPass = 29,
    kHyxHostSetOutputSampleRate = 30,
    kHyxHostGetOutputSpeakerArrangement = 31,
    kHyxHostGetVendorString = 32,
    kHyxHostGetProductString = 33,
    kHyxHostGetVendorVersion = 34,
    kHyxHostVendorSpecific = 35,
    kHyxHostCanDo = 37,
    kHyxHostGetLanguage = 38,
    kHyxHostOpenWindow = 39,
    kHyxHostCloseWindow = 40,
    kHyxHostGetDirectory = 41,
    kHyxHostUpdateDisplay = 42,
    kHyxHostBeginEdit = 43,
    kHyxHostEndEdit = 44,
    kHyxHostOpenFileSelector = 45,
    kHyxHostGetInputSpeakerArrangement = 49,
};

// Room the caller gives for the texts of opcodes 5 to 8 (names and labels are at most 63 characters).
constexpr int32_t kHyxNameBytes = 64;

// The entry record. It lives inside the effect object; the host must not touch it after kHyxClose.
struct AEffect {
    int32_t magic;       // kHyxMagic
    int32_t alignment1;  // zero; keeps the entry points 8-byte aligned
    HyxDispatcherProc dispatcher;
    HyxProcessProc process;  // accumulates into the outputs
    HyxSetParameterProc setParameter;
    HyxGetParameterProc getParameter;
    int32_t programCount;
    int32_t parameterCount;  // the parameters the host sees
    int32_t inputCount;
    int32_t outputCount;
    int32_t flags;          // kHyxFlag... bits
    int32_t alignment2;     // zero
    intptr_t hostReserved;  // the host's own word; the effect never reads or writes it
    intptr_t reserved2;     // unused by both sides
    int32_t initialDelay;   // samples of latency
    int32_t realtimeQualities;
    int32_t offlineQualities;
    float ioRatio;
    void* object;  // the AudioEffect that owns the record
    void* user;    // free for the effect's own use
    int32_t uniqueId;
    int32_t version;
    HyxProcessProc processReplacing;  // overwrites the outputs
    uint8_t future[60];               // zero
    int32_t alignment3;               // zero
};

// Editor rectangle: top = left = 0, bottom = height, right = width.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// Key record of opcodes 59 and 60.
struct HyxKeyCode {
    int32_t character;
    uint8_t virtualKey;
    uint8_t modifier;
    uint8_t padding[2];
};

// Variable-I/O processing record (opcode 41). What the buffers and counts hold is each plug-in's contract.
struct HyxVariableIo {
    float** inputs;
    float** outputs;
    int32_t inputSampleCount;   // offered in each input channel
    int32_t outputSampleCount;  // room in each output channel
    int32_t* inputSamplesProcessed;
    int32_t* outputSamplesProcessed;
};

// Speaker types below interface version 2300: one bit per speaker, and speaker i of an arrangement is typed
// 1 << i. The bits run in the order of a WAVE file's channels and channel mask (L, R, C, LFE, Ls, Rs; the
// single surround of 2/1 and 3/1 takes Ls), so an arrangement in that order types each speaker by its name.
// From version 2300 on a speaker's type is its index i.
constexpr int32_t hyxSpeakerTypeAt(int32_t i) { return static_cast<int32_t>(1u << (i & 31)); }
// The index of a speaker type below version 2300: where that speaker stands in WAVE order.
constexpr int32_t hyxSpeakerIndexOf(int32_t type) {
    int32_t i = 0;
    while (i < 31 && ((static_cast<uint32_t>(type) >> i) & 1u) == 0) ++i;
    return i;
}
enum : int32_t {
    kHyxSpeakerL = hyxSpeakerTypeAt(0),
    kHyxSpeakerR = hyxSpeakerTypeAt(1),
    kHyxSpeakerC = hyxSpeakerTypeAt(2),
    kHyxSpeakerLfe = hyxSpeakerTypeAt(3),
    kHyxSpeakerLs = hyxSpeakerTypeAt(4),
    kHyxSpeakerRs = hyxSpeakerTypeAt(5),
};

// One speaker of an arrangement.
struct HyxSpeakerEntry {
    uint8_t properties[80];  // zero from the codec module; not read by the plug-ins
    int32_t type;            // hyxSpeakerTypeAt(i) below interface version 2300, otherwise i
    uint8_t reserved[28];
};

// A speaker arrangement (opcode 42): a head of 8 bytes and one entry per channel. The block is allocated
// with the channels it carries (hyxSpeakerArrangementBytes), so only the first channelCount entries exist.
struct HyxSpeakerArrangement {
    int32_t type;  // -1 no channel, 0 one, 1 two, -2 more; not read by the plug-ins
    int32_t channelCount;
    HyxSpeakerEntry speakers[8];
};

constexpr size_t hyxSpeakerArrangementBytes(int32_t channels) {
    return 8 + 112 * static_cast<size_t>(channels < 0 ? 0 : channels);
}

// Time information whose address the host answers for kHyxHostGetTime; only three fields are used.
struct HyxTransportInfo {
    uint8_t reserved1[8];
    double sampleRate;
    uint8_t reserved2[60];
    int32_t timeCodeRate;  // 0 = 24, 1 = 25, 2 = 29.97, 3 = 30, 4 = 29.97 drop, 5 = 30 drop, 10 = 23.976,
                           // 11 = 24.975, 12 = 59.94, 13 = 60 frames/s
    uint8_t reserved3[4];
    int32_t flags;  // kHyxTimeCodeValid
};

constexpr int32_t kHyxTimeCodeValid = 0x4000;

// Records that appear only as argument types of operations answering 0; opaque here.
struct HyxEvents;
struct HyxPinProperties;
struct HyxParameterProperties;
struct HyxOfflineTask;
struct HyxOfflineOption;
struct HyxAudioFile;
struct HyxWindow;
struct HyxFileSelect;
struct MidiProgramName;
struct MidiProgramCategory;
struct MidiKeyName;

static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, programCount) == 40);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, hostReserved) == 64);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, uniqueId) == 112);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, future) == 128);

static_assert(sizeof(ERect) == 8 && offsetof(ERect, left) == 2 && offsetof(ERect, bottom) == 4 &&
              offsetof(ERect, right) == 6);
static_assert(sizeof(HyxKeyCode) == 8 && offsetof(HyxKeyCode, virtualKey) == 4 && offsetof(HyxKeyCode, modifier) == 5);
static_assert(sizeof(HyxVariableIo) == 40 && offsetof(HyxVariableIo, inputSampleCount) == 16 &&
              offsetof(HyxVariableIo, inputSamplesProcessed) == 24);
static_assert(sizeof(HyxSpeakerEntry) == 112 && offsetof(HyxSpeakerEntry, type) == 80);
static_assert(offsetof(HyxSpeakerArrangement, channelCount) == 4 && offsetof(HyxSpeakerArrangement, speakers) == 8);
static_assert(sizeof(HyxTransportInfo) == 88 && offsetof(HyxTransportInfo, sampleRate) == 8 &&
              offsetof(HyxTransportInfo, timeCodeRate) == 76 && offsetof(HyxTransportInfo, flags) == 84);

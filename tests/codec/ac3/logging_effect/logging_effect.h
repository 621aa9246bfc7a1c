// The test plug-in of the effect-host tests: a bare entry record that logs every call the host makes, answers
// as the test tells it and can throw. Built as several bundles: the logger itself and the faulty ones (an
// entry answering null, a record with the wrong magic, an entry that throws, no entry at all).
//
// The test reaches the loaded logger's control block through the exported function loggingEffectControl.
#pragma once

#include "hyx/AEffect.h"

#include <cstdint>

namespace logging_effect {

enum CallKind : int32_t { Dispatcher, SetParameter, HostAnswer };

struct Call {
    int32_t kind;
    int32_t opcode;  // the dispatcher's, or for HostAnswer the host-callback opcode asked
    int32_t index;
    intptr_t value;  // for HostAnswer: what the host answered
    float opt;
    int32_t instance;  // which open instance (1, 2, ...)
};

constexpr int32_t kMaxCalls = 512;
constexpr int32_t kChunkBytes = 40;
constexpr int32_t kOutputBytes = 8192;
constexpr int32_t kAskHostOpcode = kHyxIdle;  // on this opcode the plug-in asks the host kHyxHostGetSampleRate

struct Control {
    // What the plug-in does.
    int32_t throwOnOpcode = -1;  // the dispatcher throws on this opcode
    bool throwInSetParameter = false;
    int32_t flags = kHyxFlagProgramChunks;  // of records made from now on
    intptr_t versionAnswer = 2200;          // opcode 58
    intptr_t processAnswer = 1;             // opcode 41
    int32_t processedOutput = 0;            // stored through the record's produced-output pointer
    uint8_t output[kOutputBytes] = {};      // the first processedOutput bytes are written to output channel 0
    intptr_t arrangementAnswer = 1;         // opcode 42
    uint8_t chunk[kChunkBytes] = {};        // handed out by opcode 23, replaced by opcode 24
    int32_t chunkSize = kChunkBytes;
    // As a decoder (floatOutputs above 0): opcode 41 looks at eight output channels and writes floatSamples
    // samples into each of the channels 0 to floatOutputs - 1 that the host passed, floatValue[j] in channel j.
    int32_t floatOutputs = 0;
    int32_t floatSamples = 0;
    float floatValue[8] = {};

    // What it saw.
    Call calls[kMaxCalls] = {};
    int32_t callCount = 0;
    int32_t instancesOpened = 0;
    int32_t instancesAlive = 0;
    HyxTransportInfo* timeInfo[4] = {};  // the host's answer to kHyxHostGetTime, by instance (1-based up to 3)
    int32_t inputChannels = 0;           // of the last input arrangement (opcode 42)
    int32_t inputTypes[8] = {};
    int32_t outputChannels = 0;
    float firstSamples[8] = {};  // the first input sample of each channel in the last opcode 41
    int32_t inputSampleCount = -1;
    int32_t outputCapacity = -1;
    bool inputsNull = false;
    uint8_t inputBytes[8] = {};  // the first bytes of input channel 0 in the last opcode 41
    bool outputPresent[8] = {};  // as a decoder: which output channels the last opcode 41 passed
};

}  // namespace logging_effect

// Exported by every variant (so a bundle without an entry still exports something).
HYX_EXPORT logging_effect::Control* loggingEffectControl();

// HyxEffect: one open instance of an effect plug-in, the codec module's only way to reach a plug-in. It issues
// the dispatcher calls with their exact arguments, answers the plug-in's host-callback requests (interface
// version, time information) and keeps its own time-information record.
//
// Sequence (the processes of the encoder and decoder): create -> setSampleRate, setBlockSize,
// setSpeakerArrangement -> resume -> processVariableIo ... -> suspend -> delete (closes the instance).
// Every call into the plug-in, the parameter setter included, runs inside the catch-all of plugin_call.h:
// an exception thrown inside the plug-in reads as the answer 0. The host's threads, one call at a time.
#pragma once

#include "codec/ac3/effect_bundle.h"
#include "codec/ac3/hyx_preset.h"
#include "hyx/AEffect.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

// A speaker arrangement block as opcode 42 takes it (8 + 112 bytes per channel).
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using SpeakerArrangement = std::unique_ptr<HyxSpeakerArrangement, FreeDeleter>;

// n channels, all zero but the type (-1 none, 0 one, 1 two, -2 more), the channel count and each speaker's
// type: hyxSpeakerTypeAt(i) for a plug-in of interface version below 2300 (oldStyle), else i. The module's
// channels run in WAVE order (L, R, C, LFE, Ls, Rs), so old-style types name each speaker. Null when memory
// runs out.
SpeakerArrangement newSpeakerArrangement(int32_t channels, bool oldStyle);

class HyxEffect {
public:
    static constexpr int32_t kFirstNewStyleVersion = 2300;  // from here on speakers are numbered, not masks
    static constexpr intptr_t kHostInterfaceVersion = 2400;

    // Opens an instance of the bundle's plug-in; null when it cannot be opened. One user.
    static HyxEffect* create(EffectBundle& bundle);
    HyxEffect(const HyxEffect&) = delete;
    HyxEffect& operator=(const HyxEffect&) = delete;
    virtual ~HyxEffect();  // closes the instance

    // The plug-in's requests other than version and time information; none is served: 0.
    virtual intptr_t hostRequest(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // The host callback handed to every entry function.
    static intptr_t hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
    void setParameter(int32_t index, float value);
    intptr_t setSampleRate(float rate);  // also the sample rate of the time information
    intptr_t setBlockSize(int32_t frames);
    intptr_t suspend();
    intptr_t resume();
    // The whole bank, copied into `preset`; false when the plug-in keeps no chunks or hands none out.
    bool getChunk(HyxPreset& preset);
    // Sends the bank; false when the plug-in keeps no chunks or the preset is empty.
    bool setChunk(const HyxPreset& preset);
    bool processVariableIo(HyxVariableIo* io);  // true when the plug-in answered above 0
    bool setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output);
    intptr_t vendorSpecific(int32_t index, intptr_t value, float opt);
    int32_t getHyxVersion();  // 0 (no answer) reads as 1000, 2 as 2000
    // The time-code rate code of the time information for fps frames per second; nothing is sent.
    void setTimeCodeRate(double fps, int32_t drop);

    AEffect* effect() const { return effect_; }
    EffectBundle* bundle() const { return bundle_; }
    const HyxTransportInfo& timeInfo() const { return timeInfo_; }

    // Processes sharing the instance (the shared encoder instance counts each of its users).
    int32_t users = 1;

private:
    explicit HyxEffect(EffectBundle& bundle);

    AEffect* effect_ = nullptr;
    EffectBundle* bundle_;
    // Each instance its own: opening a decoder must not change what the encoder reads as its sample rate.
    HyxTransportInfo timeInfo_{};
};

// The one encoder instance that every encoder process and settings object shares: the first acquisition
// opens it (null when it cannot), each further one adds a user; the last release closes it.
HyxEffect* acquireSharedEncoder();
void releaseSharedEncoder();

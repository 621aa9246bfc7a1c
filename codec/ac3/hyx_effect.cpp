/*
 * Wraps one plug-in instance behind typed calls and answers the requests it sends back to the
 * host. create opens the instance through its bundle with the wrapper's own address as the host
 * word, and hostCallback uses that word to find the wrapper again. The time record that
 * setSampleRate and setTimeCodeRate update is handed to the plug-in by pointer when it asks. One
 * encoder instance is shared by counted users: each successful acquireSharedEncoder needs one
 * releaseSharedEncoder.
 */
#include "codec/ac3/hyx_effect.h"

#include "codec/ac3/plugin_call.h"

#include <cmath>
#include <cstddef>

namespace {

HyxEffect* gSharedEncoder = nullptr;

constexpr double kTimeInfoSampleRate = 44100.0;
constexpr int32_t kTimeCode30 = 3;

}  // namespace

// Gives a zeroed block sized for the channel count, or null when the allocation fails. A negative
// count is taken as 0. Six channels give type -2 and, without oldStyle, entry types 0 to 5.
SpeakerArrangement newSpeakerArrangement(int32_t channels, bool oldStyle) {
    if (channels < 0) channels = 0;
    SpeakerArrangement arrangement(
        static_cast<HyxSpeakerArrangement*>(std::calloc(1, hyxSpeakerArrangementBytes(channels))));
    if (!arrangement) return arrangement;
    arrangement->type = channels == 0 ? -1 : channels == 1 ? 0 : channels == 2 ? 1 : -2;
    arrangement->channelCount = channels;
    // The block holds exactly `channels` entries, so they are reached from its start, not through the
    // record's fixed-size array.
    auto* speakers = reinterpret_cast<HyxSpeakerEntry*>(reinterpret_cast<uint8_t*>(arrangement.get()) +
                                                        offsetof(HyxSpeakerArrangement, speakers));
    for (int32_t i = 0; i < channels; ++i) speakers[i].type = oldStyle ? hyxSpeakerTypeAt(i) : i;
    return arrangement;
}

HyxEffect::HyxEffect(EffectBundle& bundle) : bundle_(&bundle) {
    timeInfo_.sampleRate = kTimeInfoSampleRate;
    timeInfo_.timeCodeRate = kTimeCode30;
    timeInfo_.flags = kHyxTimeCodeValid;
}

HyxEffect* HyxEffect::create(EffectBundle& bundle) {
    auto* instance = new HyxEffect(bundle);
    // The wrapper must exist before the open, since the plug-in may already ask for the time
    // during that call.
    instance->effect_ = bundle.openEffect(&hostCallback, reinterpret_cast<intptr_t>(instance));
    if (!instance->effect_) {
        delete instance;
        return nullptr;
    }
    return instance;
}

HyxEffect::~HyxEffect() {
    if (effect_) bundle_->closeEffect(effect_);
}

intptr_t HyxEffect::hostRequest(int32_t, int32_t, intptr_t, void*, float) { return 0; }

intptr_t HyxEffect::hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    // Asked during the entry call too, before any record is known.
    if (opcode == kHyxHostVersion) return kHostInterfaceVersion;
    auto* instance = effect ? reinterpret_cast<HyxEffect*>(effect->hostReserved) : nullptr;
    // No record, or one whose host word is still zero, leaves no instance to ask.
    if (!instance) return 0;
    if (opcode == kHyxHostGetTime) return reinterpret_cast<intptr_t>(&instance->timeInfo_);
    return instance->hostRequest(opcode, index, value, ptr, opt);
}

intptr_t HyxEffect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    AEffect* e = effect_;
    return pluginCall([&] { return e->dispatcher(e, opcode, index, value, ptr, opt); });
}

void HyxEffect::setParameter(int32_t index, float value) {
    AEffect* e = effect_;
    pluginCall([&] { e->setParameter(e, index, value); });
}

intptr_t HyxEffect::setSampleRate(float rate) {
    // Stored before the call, so a plug-in that asks for the time while it changes rate reads the
    // new one.
    timeInfo_.sampleRate = rate;
    return dispatch(kHyxSetSampleRate, 0, 0, nullptr, rate);
}

intptr_t HyxEffect::setBlockSize(int32_t frames) { return dispatch(kHyxSetBlockSize, 0, frames); }

intptr_t HyxEffect::suspend() { return dispatch(kHyxSuspendResume, 0, 0); }

intptr_t HyxEffect::resume() { return dispatch(kHyxSuspendResume, 0, 1); }

bool HyxEffect::getChunk(HyxPreset& preset) {
    if (!(effect_->flags & kHyxFlagProgramChunks)) return false;
    void* data = nullptr;
    const intptr_t length = dispatch(kHyxGetChunk, 0, 0, &data);
    // A call that threw before answering leaves data null. The upper limit keeps the length within
    // the int32_t that assign is given.
    if (!data || length <= 0 || length > INT32_MAX) return false;
    return preset.assign(data, int32_t(length));  // the bytes stay the plug-in's: copied at once
}

bool HyxEffect::setChunk(const HyxPreset& preset) {
    if (!(effect_->flags & kHyxFlagProgramChunks) || preset.size() <= 0) return false;
    dispatch(kHyxSetChunk, 0, preset.size(), const_cast<uint8_t*>(preset.data()));
    return true;
}

bool HyxEffect::processVariableIo(HyxVariableIo* io) { return dispatch(kHyxProcessVariableIo, 0, 0, io) > 0; }

bool HyxEffect::setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output) {
    return dispatch(kHyxSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(input), output) != 0;
}

intptr_t HyxEffect::vendorSpecific(int32_t index, intptr_t value, float opt) {
    return dispatch(kHyxVendorSpecific, index, value, nullptr, opt);
}

int32_t HyxEffect::getHyxVersion() {
    const intptr_t version = dispatch(kHyxGetVersion);
    if (version == 0) return 1000;
    if (version == 2) return 2000;
    return int32_t(version);
}

void HyxEffect::setTimeCodeRate(double fps, int32_t drop) {
    struct Rate {
        double fps;
        int32_t code, dropCode;
    };
    // Whole rates compare exactly, the NTSC rates within a hundredth.
    static const Rate kExact[] = {{24, 0, 0}, {25, 1, 1}, {30, 3, 5}, {60, 13, 13}};
    static const Rate kNear[] = {
        {30000.0 / 1001, 2, 4}, {24000.0 / 1001, 10, 10}, {25000.0 / 1001, 11, 11}, {60000.0 / 1001, 12, 12}};
    auto code = [drop](const Rate& r) { return drop ? r.dropCode : r.code; };
    // The first match wins. With drop set, 29.97 lies within 0.01 of 30000/1001 and gets code 4,
    // without it code 2. A rate in neither table, such as 50, gets 0.
    const Rate* match = nullptr;
    for (const Rate& r : kExact)
        if (!match && fps == r.fps) match = &r;
    for (const Rate& r : kNear)
        if (!match && std::fabs(fps - r.fps) < 0.01) match = &r;
    timeInfo_.timeCodeRate = match ? code(*match) : 0;
}

HyxEffect* acquireSharedEncoder() {
    if (gSharedEncoder) {
        ++gSharedEncoder->users;
        return gSharedEncoder;
    }
    // The creating call does not add to the count, so a new instance has to start with one user. A
    // failed create leaves the pointer null, and the next call tries again.
    gSharedEncoder = HyxEffect::create(encoderBundle());
    return gSharedEncoder;
}

void releaseSharedEncoder() {
    if (!gSharedEncoder) return;
    if (--gSharedEncoder->users > 0) return;
    // Deleting closes the plug-in, which unloads the bundle if this was its last open instance;
    // with the pointer cleared, the next acquire opens a fresh one.
    delete gSharedEncoder;
    gSharedEncoder = nullptr;
}

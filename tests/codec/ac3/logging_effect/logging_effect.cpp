/*
 * Hands the host a plug-in record that behaves as the test sets it and logs what the host does
 * with it. The entry asks the host's version, allocates an instance and fills its record; after
 * that the host comes in through the dispatcher and setParameter, which log the call first and
 * then answer or throw as gControl says. Some opcodes call back into the host and log its answer
 * too. Instances share the one gControl without a lock, so the test must not touch it while the
 * host is calling.
 */
#include "logging_effect.h"

#include <cstring>
#include <new>
#include <stdexcept>

#ifndef LOGGING_EFFECT_VARIANT
#define LOGGING_EFFECT_VARIANT 0
#endif

namespace {

using namespace logging_effect;

// The build selects one by number through LOGGING_EFFECT_VARIANT; the check around the exported
// entry spells out 3 because the preprocessor does not know enumerators.
enum Variant { Logger = 0, NullEntry = 1, WrongMagic = 2, NoEntry = 3, ThrowingEntry = 4 };

Control gControl;

// The host holds the address of record, and record.object leads back to the whole instance, so
// deleting the Effect also frees the record the host points at.
struct Effect {
    AEffect record{};
    HyxHostCallback host = nullptr;
    int32_t instance = 0;
};

Effect* effectOf(AEffect* record) { return reinterpret_cast<Effect*>(record->object); }

// Once 512 calls are stored, further ones are dropped and callCount stays at 512.
void log(int32_t kind, int32_t opcode, int32_t index, intptr_t value, float opt, int32_t instance) {
    if (gControl.callCount < kMaxCalls)
        gControl.calls[gControl.callCount++] = {kind, opcode, index, value, opt, instance};
}

// The answer is logged only after the host returns, so calls the host makes into the plug-in
// during the callback stand before it in the log.
intptr_t askHost(Effect* effect, int32_t opcode) {
    const intptr_t answer = effect->host(&effect->record, opcode, 0, 0, nullptr, 0);
    log(HostAnswer, opcode, 0, answer, 0, effect->instance);
    return answer;
}

intptr_t dispatcher(AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    Effect* effect = effectOf(record);
    log(Dispatcher, opcode, index, value, opt, effect->instance);
    const bool fail = opcode == gControl.throwOnOpcode;
    // Close is left out here so that a throwing close still frees its instance and lowers
    // instancesAlive before the exception leaves.
    if (fail && opcode != kHyxClose) throw std::runtime_error("thrown by the test plug-in");
    switch (opcode) {
        case kHyxOpen:
            askHost(effect, kHyxHostGetTime);  // the instance must be known to the host from its first call on
            return 0;
        case kHyxClose:
            --gControl.instancesAlive;
            delete effect;
            if (fail) throw std::runtime_error("thrown by the test plug-in after closing");
            return 1;
        case kHyxSetSampleRate: {
            auto* info = reinterpret_cast<HyxTransportInfo*>(askHost(effect, kHyxHostGetTime));
            if (effect->instance < 4) gControl.timeInfo[effect->instance] = info;
            return 0;
        }
        case kHyxGetChunk:
            *static_cast<void**>(ptr) = gControl.chunkSize > 0 ? gControl.chunk : nullptr;
            return gControl.chunkSize;
        case kHyxSetChunk:
            gControl.chunkSize = value < kChunkBytes ? int32_t(value) : kChunkBytes;
            std::memcpy(gControl.chunk, ptr, size_t(gControl.chunkSize));
            return 0;
        case kHyxProcessVariableIo: {
            auto* io = static_cast<HyxVariableIo*>(ptr);
            gControl.inputSampleCount = io->inputSampleCount;
            gControl.outputCapacity = io->outputSampleCount;
            const int inputs = gControl.floatOutputs > 0 ? 1 : 8;  // a decoder's host passes one input, the frame
            for (int i = 0; i < inputs; ++i)
                gControl.firstSamples[i] =
                    io->inputs && io->inputs[i] && io->inputSampleCount > 0 ? io->inputs[i][0] : 0;
            gControl.inputsNull = io->inputs == nullptr;
            if (io->inputs && io->inputs[0] && io->inputSampleCount >= 8)
                std::memcpy(gControl.inputBytes, io->inputs[0], 8);
            // Only as a decoder: an encoder's host passes a single output.
            for (int j = 0; gControl.floatOutputs > 0 && j < 8; ++j) {
                // With floatOutputs at 2, presence is noted for all eight channels but samples go
                // only into channels 0 and 1.
                gControl.outputPresent[j] = io->outputs && io->outputs[j];
                if (j < gControl.floatOutputs && gControl.outputPresent[j])
                    for (int32_t t = 0; t < gControl.floatSamples; ++t) io->outputs[j][t] = gControl.floatValue[j];
            }
            // A processedOutput outside 1 to 8192 copies nothing but is still reported below, so a
            // test can announce a size that was not written.
            if (gControl.floatOutputs == 0 && gControl.processedOutput > 0 && gControl.processedOutput <= kOutputBytes)
                std::memcpy(io->outputs[0], gControl.output, size_t(gControl.processedOutput));
            *io->outputSamplesProcessed = gControl.processedOutput;
            return gControl.processAnswer;
        }
        case kHyxSetSpeakerArrangement: {
            auto* in = reinterpret_cast<const HyxSpeakerArrangement*>(value);
            auto* out = static_cast<const HyxSpeakerArrangement*>(ptr);
            gControl.inputChannels = in->channelCount;
            gControl.outputChannels = out->channelCount;
            // Types past channelCount are zeroed so that none remain from an earlier, wider
            // arrangement.
            for (int i = 0; i < 8; ++i) gControl.inputTypes[i] = i < in->channelCount ? in->speakers[i].type : 0;
            return gControl.arrangementAnswer;
        }
        case kHyxGetVersion: return gControl.versionAnswer;
        case kAskHostOpcode: return askHost(effect, kHyxHostGetSampleRate);
        default: return 0;
    }
}

void setParameter(AEffect* record, int32_t index, float value) {
    log(SetParameter, -1, index, 0, value, effectOf(record)->instance);
    if (gControl.throwInSetParameter) throw std::runtime_error("thrown by the test plug-in");
}

float getParameter(AEffect*, int32_t) { return 0; }

void nothing(AEffect*, float**, float**, int32_t) {}

[[maybe_unused]] AEffect* entry(HyxHostCallback host) {
    if (LOGGING_EFFECT_VARIANT == ThrowingEntry) throw std::runtime_error("entry thrown by the test plug-in");
    // No record exists yet, so the host gets null and the answer is logged under instance 0, a
    // number no real instance has.
    const intptr_t version = host(nullptr, kHyxHostVersion, 0, 0, nullptr, 0);
    log(HostAnswer, kHyxHostVersion, 0, version, 0, 0);
    if (version == 0) return nullptr;
    if (LOGGING_EFFECT_VARIANT == NullEntry) return nullptr;
    if (LOGGING_EFFECT_VARIANT == WrongMagic) {
        static AEffect stranger{};  // nothing to free: the host must not call into it
        stranger.magic = hyxFourCC("Hyxp");
        stranger.dispatcher = &dispatcher;
        return &stranger;
    }
    auto* effect = new Effect;
    effect->host = host;
    effect->instance = ++gControl.instancesOpened;
    ++gControl.instancesAlive;
    AEffect& r = effect->record;
    r.magic = kHyxMagic;
    r.dispatcher = &dispatcher;
    r.process = &nothing;
    r.processReplacing = &nothing;
    r.setParameter = &setParameter;
    r.getParameter = &getParameter;
    r.flags = gControl.flags;
    r.object = effect;
    return &r;
}

}  // namespace

Control* loggingEffectControl() { return &gControl; }

#if LOGGING_EFFECT_VARIANT != 3
HYX_EXPORT AEffect* main_macho(HyxHostCallback host) { return entry(host); }
#endif

/*
 * Drives one encoder instance through its dispatcher, as a host would. Opening hands the plug-in a
 * callback that answers from the shared hostAnswers; prepare then sets the format and resumes,
 * after which encode cuts a signal into blocks, passes each to process and ends with a flush. The
 * saved state travels over the same dispatcher in bank and setBank.
 */
#include "tests/plugins/encoder/encoder_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace encoder_test {

HostAnswers hostAnswers;

namespace {

// The time request gets the address of the shared record, so the pointer outlives the call and
// later changes to the record show through it. A withheld time and any other opcode get 0.
intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    switch (opcode) {
        case kHyxHostVersion: return hostAnswers.version;
        case kHyxHostGetTime: return hostAnswers.giveTime ? reinterpret_cast<intptr_t>(&hostAnswers.time) : 0;
        default: return 0;
    }
}

}  // namespace

std::vector<uint8_t> arrangement(const std::vector<int32_t>& types) {
    std::vector<uint8_t> block(hyxSpeakerArrangementBytes(static_cast<int32_t>(types.size())));
    auto* a = reinterpret_cast<HyxSpeakerArrangement*>(block.data());
    a->channelCount = static_cast<int32_t>(types.size());
    for (size_t i = 0; i < types.size(); ++i) a->speakers[i].type = types[i];
    return block;
}

AEffect* EncoderHost::openEntry(const ossra::test::PluginBundle& bundle) {
    const HyxPluginEntry entry = bundle.entry();
    return entry != nullptr ? entry(&hostCallback) : nullptr;
}

EncoderHost::EncoderHost() {
    effect = openEntry(m_bundle);
    if (effect == nullptr) {
        // This records a failure without throwing, so the object still exists with a null effect.
        // The destructor allows for that; the other calls dereference effect and need a successful
        // open.
        ADD_FAILURE() << "no encoder instance";
        return;
    }
    dispatch(kHyxOpen);
}

EncoderHost::~EncoderHost() {
    // m_bundle is destroyed after this body, so the plug-in's code is still loaded while it
    // closes.
    if (effect != nullptr) dispatch(kHyxClose);
}

intptr_t EncoderHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void EncoderHost::set(int32_t index, float native) {
    // Parameter 0 is sent halved, so a native 1 goes out as 0.5; get returns it without undoing
    // this.
    effect->setParameter(effect, index, index == 0 ? native / 2 : native);
}

float EncoderHost::get(int32_t index) { return effect->getParameter(effect, index); }

intptr_t EncoderHost::vendor(int32_t selector, float opt, int32_t index) {
    return dispatch(kHyxVendorSpecific, index == 0 ? hyxFourCC("kvCA") : index, selector, nullptr, opt);
}

void EncoderHost::prepare(double sampleRate, int32_t channels, bool typed) {
    dispatch(kHyxSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    dispatch(kHyxSetBlockSize, 0, 1536);
    std::vector<int32_t> types(channels, 0);
    if (typed) {
        for (int32_t i = 0; i < channels; ++i) types[i] = hyxSpeakerTypeAt(i);
    }
    auto input = arrangement(types);
    auto output = arrangement({0});
    EXPECT_EQ(dispatch(kHyxSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(input.data()), output.data()), 1);
    dispatch(kHyxSuspendResume, 0, 1);
}

int32_t EncoderHost::process(const std::vector<const float*>& inputs, int32_t count, Bytes& out, int32_t capacity) {
    out.assign(std::max(capacity, 1), 0xEE);
    // Slots past the given inputs stay null; a call may pass at most eight.
    std::vector<float*> in(8, nullptr);
    for (size_t c = 0; c < inputs.size(); ++c) in[c] = const_cast<float*>(inputs[c]);
    float* outputs[1] = {reinterpret_cast<float*>(out.data())};
    int32_t consumed = 0, produced = 0;
    HyxVariableIo io{count > 0 ? in.data() : nullptr, outputs, count, capacity, &consumed, &produced};
    EXPECT_EQ(dispatch(kHyxProcessVariableIo, 0, 0, &io), 1);
    return produced;
}

Bytes EncoderHost::encode(const Channels& channels, int32_t block) {
    Bytes stream, out;
    const int32_t length = channels.empty() ? 0 : static_cast<int32_t>(channels[0].size());
    for (int32_t start = 0; start < length; start += block) {
        // The last block may be short: 4000 samples in blocks of 1536 go out as 1536, 1536 and
        // 928. Each channel must be at least as long as the first, which sets the length.
        const int32_t n = std::min(block, length - start);
        std::vector<const float*> in;
        for (const auto& c : channels) in.push_back(c.data() + start);
        const int32_t produced = process(in, n, out);
        EXPECT_GE(produced, 0);
        // A negative count has already failed the expectation above; the clamp keeps the range
        // valid so that nothing is appended.
        stream.insert(stream.end(), out.begin(), out.begin() + std::max(produced, 0));
    }
    const int32_t produced = process({}, 0, out);
    EXPECT_GE(produced, 0);
    stream.insert(stream.end(), out.begin(), out.begin() + std::max(produced, 0));
    return stream;
}

Bytes EncoderHost::bank() {
    void* data = nullptr;
    const intptr_t size = dispatch(kHyxGetChunk, 0, 0, &data);
    return data != nullptr && size > 0 ? Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size)
                                       : Bytes();
}

bool EncoderHost::setBank(const Bytes& bank) {
    return dispatch(kHyxSetChunk, 0, static_cast<intptr_t>(bank.size()), const_cast<uint8_t*>(bank.data())) == 1;
}

}  // namespace encoder_test

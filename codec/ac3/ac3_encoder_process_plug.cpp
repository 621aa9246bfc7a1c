/*
 * Converts interleaved 16-bit samples to float channels for an encoder effect and collects the
 * AC-3 bytes it answers. The effect is shared, so rate, layout, presets and parameters set through
 * one process apply to the instance the others use. prepareEncoder must succeed before
 * encodeBlock, which needs the channel count it stores; encodeBlock and flushEncoder then both end
 * in process, which makes the actual call and checks its result.
 */
#include "codec/ac3/ac3_encoder_process_plug.h"

#include "codec/ac3/hyx_editor_view.h"
#include "codec/ac3/pcm_channels.h"

#include <limits>

using namespace Korvandel;

namespace {

constexpr int32_t kVendor = hyxFourCC("kvCA");
constexpr int32_t kOriginTime = hyxFourCC("OrTi");
constexpr int32_t kWaveOutput = hyxFourCC("AC3i");
constexpr int32_t kByteRate = hyxFourCC("BiRa");

constexpr int32_t kByteOrderParameter = 0;
constexpr float kIntelByteOrder = 0.5f;  // the middle of three settings: frames without time-stamp headers
constexpr float kInitialRate = 44100.0f;

}  // namespace

AC3EncoderProcessPlug* AC3EncoderProcessPlug::create() {
    HyxEffect* effect = acquireSharedEncoder();
    return effect ? new AC3EncoderProcessPlug(effect) : nullptr;
}

AC3EncoderProcessPlug::AC3EncoderProcessPlug(HyxEffect* effect) : effect_(effect) {
    // This rate holds until setRate or prepareEncoder replaces it.
    effect_->setSampleRate(kInitialRate);
}

// Balances the acquire in create; the effect is not deleted here because other processes may still
// hold it.
AC3EncoderProcessPlug::~AC3EncoderProcessPlug() { releaseSharedEncoder(); }

HyxEditorView* AC3EncoderProcessPlug::makeEditorView() { return new HyxEditorView; }

void AC3EncoderProcessPlug::setRate(float rate) { effect_->setSampleRate(rate); }

void AC3EncoderProcessPlug::setOriginTime(double originSeconds, double fps, int32_t drop) {
    effect_->setTimeCodeRate(fps, drop);
    effect_->vendorSpecific(kVendor, kOriginTime, float(originSeconds));
}

bool AC3EncoderProcessPlug::savePreset(IHostByteStream* stream) {
    HyxPreset preset;
    if (!stream || !effect_->getChunk(preset) || preset.size() < 1) return false;
    int32_t written = 0;
    // Success is judged by the byte count alone, so a short write reports false.
    stream->write(preset.data(), preset.size(), &written);
    return written == preset.size();
}

bool AC3EncoderProcessPlug::loadPreset(IHostByteStream* stream) {
    if (!stream) return false;
    // The start of -1 makes a stream that never reports its position fail the check below. Seeking
    // to the end gives the size, and the second seek returns to the beginning for the read.
    int64_t size = 0, start = -1;
    stream->seek(0, IHostByteStream::SeekFromEnd, &size);
    stream->seek(0, IHostByteStream::SeekFromStart, &start);
    if (size <= 0 || size > std::numeric_limits<int32_t>::max() || start != 0) return false;
    HyxPreset preset;
    preset.setSize(int32_t(size));
    int32_t read = 0;
    stream->read(preset.data(), preset.size(), &read);
    // A short read stops before setChunk, so the encoder keeps the bank it had.
    return read == preset.size() && effect_->setChunk(preset);
}

void AC3EncoderProcessPlug::setWaveHeaderMode(bool on) {
    // Only this parameter tells the two modes apart; the vendor call after it is the same for
    // both.
    effect_->setParameter(kByteOrderParameter, on ? kIntelByteOrder : 0.0f);
    effect_->vendorSpecific(kVendor, kWaveOutput, 0);
}

bool AC3EncoderProcessPlug::prepareEncoder(int32_t blockSize, int32_t channels, float rate) {
    if (channels < 1 || channels > kMaxChannels) return false;
    effect_->setSampleRate(rate);
    effect_->setBlockSize(blockSize);
    const bool oldStyle = effect_->getHyxVersion() < HyxEffect::kFirstNewStyleVersion;
    SpeakerArrangement input = newSpeakerArrangement(channels, oldStyle);
    // The one output channel carries the encoded bytes, whatever the number of input channels.
    SpeakerArrangement output = newSpeakerArrangement(1, oldStyle);
    if (!input || !output || !effect_->setSpeakerArrangement(input.get(), output.get())) return false;
    // Stored only after the effect accepts the layout, because encodeBlock takes its channel count
    // from here.
    channels_ = channels;
    effect_->resume();
    effect_->vendorSpecific(kVendor, kByteRate, 0);  // asked as a host does; the answer is not needed
    return true;
}

int32_t AC3EncoderProcessPlug::encodeBlock(const int16_t* samples, int32_t frames, uint8_t* out, int32_t capacity) {
    if (!samples || frames <= 0 || channels_ <= 0) return -1;
    float* inputs[kMaxChannels] = {};
    const uint32_t bytes = uint32_t(frames) * sizeof(float);
    for (int32_t c = 0; c < channels_; ++c) {
        // Buffers are kept between calls and may be larger than this block needs, hence the test
        // for too small rather than for an exact size. A block of 1536 frames needs 6144 bytes per
        // channel.
        buffers_[c].grow(bytes);
        if (buffers_[c].size() < bytes) return -1;
        inputs[c] = reinterpret_cast<float*>(buffers_[c].data());
    }
    pcm::toChannels(samples, frames, channels_, inputs);
    return process(inputs, frames, out, capacity);
}

int32_t AC3EncoderProcessPlug::flushEncoder(uint8_t* out, int32_t capacity) {
    // Null inputs with zero frames ask for the remaining output, so no channel buffer is touched.
    return process(nullptr, 0, out, capacity);
}

// Unlike the decoder process, this keeps the channel count and the buffers.
void AC3EncoderProcessPlug::suspendEncoder() { effect_->suspend(); }

int32_t AC3EncoderProcessPlug::process(float** inputs, int32_t frames, uint8_t* out, int32_t capacity) {
    if (!out || capacity <= 0) return -1;
    float* outputs[1] = {reinterpret_cast<float*>(out)};  // the encoder's one output channel carries bytes
    int32_t consumed = 0, produced = 0;
    // The room is given in bytes here, since the output pointer is really a byte buffer. A
    // produced count of 0 is a valid answer, distinct from the -1 of a failure.
    HyxVariableIo io{inputs, outputs, frames, capacity, &consumed, &produced};
    if (!effect_->processVariableIo(&io)) return -1;
    // More than the room given cannot be true: the count is not trusted then.
    return produced >= 0 && produced <= capacity ? produced : -1;
}

/*
 * Drives a decoder effect that takes compressed bytes on one input channel and answers float
 * channels. A positive channels_ marks the process as prepared: prepareDecoder sets it once the
 * layout is accepted and the buffers exist, decodeFrame refuses work without it, and freeBuffers
 * clears it. The channel map is separate state that outlives a suspend.
 */
#include "codec/ac3/ac3_decoder_process_plug.h"

#include "codec/ac3/pcm_channels.h"

#include <algorithm>
#include <limits>

AC3DecoderProcessPlug* AC3DecoderProcessPlug::create() {
    HyxEffect* effect = HyxEffect::create(decoderBundle());
    return effect ? new AC3DecoderProcessPlug(effect) : nullptr;
}

// The map starts as the identity, so without mapChannel calls output 0 feeds position 0, and so
// on.
AC3DecoderProcessPlug::AC3DecoderProcessPlug(HyxEffect* effect) : effect_(effect) {
    for (int32_t i = 0; i < kMaxChannels; ++i) map_[i] = i;
}

AC3DecoderProcessPlug::~AC3DecoderProcessPlug() { delete effect_; }

bool AC3DecoderProcessPlug::prepareDecoder(int32_t blockSize, int32_t channels, float rate) {
    // The limit is 536870911 samples, which keeps the byte count of one channel buffer within 32
    // bits.
    constexpr int32_t kMaxBlock = std::numeric_limits<int32_t>::max() / int32_t(sizeof(float));
    if (channels < 1 || channels > kMaxChannels || blockSize < 1 || blockSize > kMaxBlock) return false;
    effect_->setBlockSize(blockSize);
    effect_->setSampleRate(rate);
    const bool oldStyle = effect_->getHyxVersion() < HyxEffect::kFirstNewStyleVersion;
    SpeakerArrangement input = newSpeakerArrangement(1, oldStyle);
    SpeakerArrangement output = newSpeakerArrangement(channels, oldStyle);
    if (!input || !output || !effect_->setSpeakerArrangement(input.get(), output.get())) return false;
    const uint32_t bytes = uint32_t(blockSize) * sizeof(float);
    for (int32_t i = 0; i < kMaxChannels; ++i) {
        buffers_[i].setSizeFilled(bytes, 0, true);
        // A size other than the one asked for means the memory was not had. The buffers already
        // set are released too, so no output pointer is left behind.
        if (buffers_[i].size() != bytes) {
            freeBuffers();
            return false;
        }
        outputs_[i] = reinterpret_cast<float*>(buffers_[i].data());
    }
    channels_ = channels;
    blockSamples_ = blockSize;
    effect_->resume();
    return true;
}

// The position is stored unchecked; decodeFrame skips those outside the prepared channels, which
// is how -1 drops an output.
void AC3DecoderProcessPlug::mapChannel(int32_t channel, int32_t position) {
    if (channel >= 0 && channel < kMaxChannels) map_[channel] = position;
}

int32_t AC3DecoderProcessPlug::decodeFrame(const uint8_t* frame, int32_t length, int16_t* pcm, int32_t capacity) {
    if (channels_ <= 0 || !frame || length <= 0 || !pcm || capacity < channels_) return 0;
    // The plug-in's one input channel carries the frame's bytes.
    float* inputs[1] = {reinterpret_cast<float*>(const_cast<uint8_t*>(frame))};
    int32_t consumed = 0, produced = 0;
    // The room is counted in samples per channel, as the plug-in writes them.
    HyxVariableIo io{inputs, outputs_, length, blockSamples_, &consumed, &produced};
    if (!effect_->processVariableIo(&io)) return 0;
    // Never more than the buffers hold or the caller has room for, whatever the plug-in claims.
    const int32_t k = std::min({std::max(produced, 0), blockSamples_, capacity / channels_});
    // The output that feeds each interleaved position; a position no output feeds stays silent.
    const float* source[kMaxChannels] = {};
    // Only the first channels_ outputs are looked at, and if two share a position the later one
    // wins.
    for (int32_t j = 0; j < channels_; ++j)
        if (map_[j] >= 0 && map_[j] < channels_) source[map_[j]] = outputs_[j];
    pcm::fromChannels(source, k, channels_, pcm);
    return k * channels_;
}

// The effect stops before its output buffers go.
void AC3DecoderProcessPlug::suspendDecoder() {
    effect_->suspend();
    freeBuffers();
}

void AC3DecoderProcessPlug::freeBuffers() {
    channels_ = 0;
    blockSamples_ = 0;
    for (int32_t i = 0; i < kMaxChannels; ++i) {
        buffers_[i].setSize(0);
        outputs_[i] = nullptr;
    }
}

int16_t AC3DecoderProcessPlug::clip(float x) { return pcm::clip(x); }

// AC3DecoderProcessPlug: the decoder process on the decoder effect plug-in. Each process opens an instance
// of its own, hands it one AC-3 frame per variable-I/O call and turns the float channels it answers into
// interleaved 16-bit samples at the positions of the channel map.
#pragma once

#include "codec/ac3/ac3_decoder_process.h"
#include "codec/ac3/hyx_effect.h"
#include "codec/base/byte_buffer.h"

class AC3DecoderProcessPlug : public AC3DecoderProcess {
public:
    // A process on a new decoder instance (one reference for the caller), or null when the decoder plug-in
    // cannot be opened.
    static AC3DecoderProcessPlug* create();

    bool prepareDecoder(int32_t blockSize, int32_t channels, float rate) override;
    void mapChannel(int32_t channel, int32_t position) override;
    int32_t decodeFrame(const uint8_t* frame, int32_t length, int16_t* pcm, int32_t capacity) override;
    void suspendDecoder() override;

    // A float sample at full scale 1.0 as a 16-bit sample: rounded half away from zero, 1.0 and above 32767,
    // below -1.0 -32768; NaN reads as silence.
    static int16_t clip(float x);

    HyxEffect* effect() const { return effect_; }

protected:
    ~AC3DecoderProcessPlug() override;  // closes the instance

private:
    explicit AC3DecoderProcessPlug(HyxEffect* effect);
    void freeBuffers();

    HyxEffect* effect_;
    int32_t channels_ = 0;
    int32_t blockSamples_ = 0;  // room in each channel buffer
    int32_t map_[kMaxChannels];
    // 32-bit floats. Every channel gets one, not only the prepared ones: the plug-in fixes its layout from
    // the first frame it decodes, which need not be the frame the channel count was read from.
    Korvandel::ByteBuffer buffers_[kMaxChannels];
    float* outputs_[kMaxChannels] = {};
};

// AC3EncoderProcessPlug: the encoder process on the encoder effect plug-in. It shares the module's one
// encoder instance with every other encoder process (hyx_effect.h), converts the host's interleaved 16-bit
// samples to one float buffer per channel and passes them to the plug-in's variable-I/O processing, which
// answers AC-3 frames as bytes.
#pragma once

#include "codec/ac3/ac3_encoder_process.h"
#include "codec/ac3/hyx_effect.h"
#include "codec/base/byte_buffer.h"

class AC3EncoderProcessPlug : public AC3EncoderProcess {
public:
    static constexpr int32_t kMaxChannels = 8;

    // A process on the shared encoder instance (one reference for the caller), or null when the encoder
    // plug-in cannot be opened.
    static AC3EncoderProcessPlug* create();

    HyxEditorView* makeEditorView() override;
    void setRate(float rate) override;
    void setOriginTime(double originSeconds, double fps, int32_t drop) override;
    bool savePreset(Korvandel::IHostByteStream* stream) override;
    bool loadPreset(Korvandel::IHostByteStream* stream) override;
    void setWaveHeaderMode(bool on) override;
    bool prepareEncoder(int32_t blockSize, int32_t channels, float rate) override;
    int32_t encodeBlock(const int16_t* samples, int32_t frames, uint8_t* out, int32_t capacity) override;
    int32_t flushEncoder(uint8_t* out, int32_t capacity) override;
    void suspendEncoder() override;

    HyxEffect* effect() const { return effect_; }

protected:
    ~AC3EncoderProcessPlug() override;  // releases the shared instance

private:
    explicit AC3EncoderProcessPlug(HyxEffect* effect);
    // One variable-I/O call with the given inputs (null for a flush): the bytes produced, or -1.
    int32_t process(float** inputs, int32_t frames, uint8_t* out, int32_t capacity);

    HyxEffect* effect_;
    int32_t channels_ = 0;
    Korvandel::ByteBuffer buffers_[kMaxChannels];  // 32-bit floats, one buffer per input channel
};

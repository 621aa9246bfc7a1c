// AC3DecoderProcess: what the file decoder asks of a decoder, whoever does the decoding.
// AC3DecoderProcessPlug (ac3_decoder_process_plug.h) drives the decoder effect plug-in.
//
// Sequence of an import: prepareDecoder -> mapChannel ... -> decodeFrame ... -> suspendDecoder; a new
// prepareDecoder starts a stream afresh. One thread at a time.
#pragma once

#include "codec/base/fobject.h"

#include <cstdint>

class AC3DecoderProcess : public Korvandel::FObject {
public:
    static constexpr int32_t kMaxChannels = 8;

    // Block size (the most samples per channel of one frame), the stream's channel count and sample rate;
    // false when the decoder refuses them.
    virtual bool prepareDecoder(int32_t blockSize, int32_t channels, float rate) = 0;
    // Decoder output `channel` (0 to kMaxChannels - 1) goes to interleaved `position`, -1 drops it.
    virtual void mapChannel(int32_t channel, int32_t position) = 0;
    // Decodes one AC-3 frame (without a time-stamp header) into `pcm`, interleaved 16-bit samples of the
    // prepared channel count, at most `capacity` samples: the samples written, 0 when the frame was refused.
    virtual int32_t decodeFrame(const uint8_t* frame, int32_t length, int16_t* pcm, int32_t capacity) = 0;
    virtual void suspendDecoder() = 0;

protected:
    ~AC3DecoderProcess() override = default;
};

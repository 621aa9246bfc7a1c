// AC3EncoderProcess: what the file encoder and the settings object ask of an encoder, whoever does the
// encoding. AC3EncoderProcessPlug (ac3_encoder_process_plug.h) drives the encoder effect plug-in.
//
// Sequence of an export: [loadPreset] -> [setWaveHeaderMode] -> prepareEncoder -> encodeBlock ... ->
// flushEncoder -> suspendEncoder. Settings use makeEditorView, setRate, setOriginTime, savePreset and loadPreset at
// any time.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"

class HyxEditorView;

class AC3EncoderProcess : public Korvandel::FObject {
public:
    // A new view of the encoder's own editor, one reference for the caller.
    virtual HyxEditorView* makeEditorView() = 0;
    virtual void setRate(float rate) = 0;
    // The time-stamp origin in seconds with its time-code rate (frames per second, drop-frame flag).
    virtual void setOriginTime(double originSeconds, double fps, int32_t drop) = 0;
    // Writes the encoder's whole program bank to the stream; true when all of it was written.
    virtual bool savePreset(Korvandel::IHostByteStream* stream) = 0;
    // Reads the whole stream as a program bank and hands it to the encoder.
    virtual bool loadPreset(Korvandel::IHostByteStream* stream) = 0;
    // On: frames without time-stamp headers, as the IEC 61937 bursts of a WAVE file carry them.
    virtual void setWaveHeaderMode(bool on) = 0;
    virtual bool prepareEncoder(int32_t blockSize, int32_t channels, float rate) = 0;
    // Encodes `frames` interleaved 16-bit sample frames (at most the block size): the bytes of AC-3 output
    // written to `out`, or -1 when the encoder failed.
    virtual int32_t encodeBlock(const int16_t* samples, int32_t frames, uint8_t* out, int32_t capacity) = 0;
    // Encodes what is still collected: bytes written to `out`, or -1.
    virtual int32_t flushEncoder(uint8_t* out, int32_t capacity) = 0;
    virtual void suspendEncoder() = 0;

protected:
    ~AC3EncoderProcess() override = default;
};

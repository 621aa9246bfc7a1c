// AC3FileEncoder: the host's encoder of AC-3 files. It drives an encoder process and writes what the encoder
// returns either unchanged (a raw AC-3 file) or, when "AddWaveHeader" is on, as IEC 61937 bursts behind a
// WAVE header, renaming the finished file to end in ".wav". An encoder marked for WAVE output writes WAVE
// whatever "AddWaveHeader" says.
//
// Sequence (the host's): openOutput (stream and attributes) -> writeSamples ... -> writeSamples(.., 0) to
// flush -> closeOutput -> released. The host owns the stream; it is not closed here. Attributes read by
// openOutput: "AudioSampleSize" (integer 16), "AudioSampleRate" (double: 32000, 44100 or 48000),
// "AudioChannels" (integer 1 to 8, interleaved in the order L R C LFE Ls Rs), "AC3EncoderPreset" (object
// with a byte stream: the encoder's program bank), "AddWaveHeader" (integer), "FilePath" (object with the
// file, WAVE output only).
#pragma once

#include "codec/ac3/ac3_encoder_process.h"
#include "codec/base/audio_encoder.h"
#include "codec/base/ref.h"

#include <string>
#include <vector>

class AC3FileEncoder : public Korvandel::AudioEncoder {
public:
    static constexpr int32_t kBlockFrames = 1536;   // the most sample frames one encoder call takes
    static constexpr int32_t kOutputBytes = 36864;  // room for the frames one call returns (at most two)
    static constexpr int32_t kMaxChannels = 8;

    // Takes over the caller's reference to the process.
    AC3FileEncoder(Korvandel::IHostCreator* creator, AC3EncoderProcess* process);

    // ResultInvalidArgument for a sample size other than 16 bits, an unsupported sample rate or channel
    // count; ResultFalse for WAVE output without a usable "FilePath"; ResultFailed when the encoder cannot be
    // prepared or the WAVE header cannot be written. Nothing is written before these checks pass.
    Korvandel::tresult openOutput(Korvandel::IHostByteStream* stream,
                                  Korvandel::IHostAttributeList* attributes) override;
    // Sample frames taken (0 for a flush), or -1 when the encoder failed or a write fell short.
    int32_t writeSamples(const int16_t* samples, int32_t frames) override;
    // ResultFailed when the final WAVE header cannot be written or the file cannot take its ".wav" name.
    Korvandel::tresult closeOutput() override;

    // The name a WAVE export ends with: the path with the extension of its last component replaced by (or,
    // without one, followed by) ".wav"; empty when that does not fit a host path.
    static std::string wavePath(const std::string& path);

    // Before openOutput: WAVE output, whatever the attributes say.
    void setWaveOutput(bool on) { waveOutput_ = on; }

protected:
    ~AC3FileEncoder() override;

private:
    // Writes the bytes of one encoder call: unchanged, or one burst per frame.
    bool writeFrames(const uint8_t* bytes, int32_t n);
    bool writeBursts(const uint8_t* bytes, int32_t n);
    bool write(const void* bytes, int32_t n);
    bool renameToWave();

    Korvandel::Ref<AC3EncoderProcess> process_;
    Korvandel::Ref<Korvandel::IHostFileObject> fileObject_;
    int32_t burstInfo_ = 0;
    int32_t channels_ = 0;
    int64_t bytesWritten_ = 0;  // behind the WAVE header
    bool waveMode_ = true;
    bool waveOutput_ = false;
    float sampleRate_ = 0;
    std::vector<uint8_t> output_;  // the encoder's output of one call
    std::vector<uint8_t> burst_;
};

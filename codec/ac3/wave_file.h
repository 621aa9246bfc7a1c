// WaveFile: writes the RIFF/WAVE header in front of the data that the file encoder writes, and rewrites it with
// the final length when the encode ends. The samples themselves are not written here.
//
// Use: setFormat -> writeHeader at the stream's start -> (data written by the caller) -> setFrameCount ->
// rewriteHeader. Every number is written little endian, field by field.
#pragma once

#include "codec/base/fuid.h"
#include "codec/base/host_interfaces.h"
#include "codec/base/ref.h"

class WaveFile {
public:
    struct Format {
        uint16_t formatTag = 1;  // PCM; 0xFFFE (extensible) for more than two channels
        uint16_t channels = 2;
        uint32_t sampleRate = 44100;
        uint32_t byteRate = 176400;
        uint16_t blockAlign = 4;
        uint16_t bitsPerSample = 16;
        uint16_t validBitsPerSample = 16;
        uint32_t channelMask = 3;
        Korvandel::FUID subFormat{0x00000001, 0x00000010, 0x800000AA, 0x00389B71};  // PCM sub-format
    };

    static constexpr uint16_t kFormatExtensible = 0xFFFE;
    static constexpr int32_t kHeaderBytes = 44;            // one or two channels
    static constexpr int32_t kExtensibleHeaderBytes = 68;  // more than two

    explicit WaveFile(Korvandel::IHostByteStream* stream);  // one reference held on the stream
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;
    virtual ~WaveFile();

    void setStream(Korvandel::IHostByteStream* stream);
    void setFormat(int channels, uint32_t sampleRate, int bits);
    void setFrameCount(int64_t frames) { frameCount_ = frames; }
    int64_t frameCount() const { return frameCount_; }
    const Format& format() const { return format_; }
    int32_t headerBytes() const { return format_.channels > 2 ? kExtensibleHeaderBytes : kHeaderBytes; }

    // Writes the header at the stream's current position; false when the stream took fewer bytes. Sizes
    // beyond what RIFF's 32-bit fields hold are written as the largest they hold.
    bool writeHeader();
    // Writes the header at the start of the stream and returns to the position it was at.
    bool rewriteHeader();

private:
    Korvandel::Ref<Korvandel::IHostByteStream> stream_;
    Format format_;
    int64_t frameCount_ = 0;
};

// WaveFile: writes the RIFF/WAVE header in front of the data that the file encoder writes, and rewrites it with
// the final length when the encode ends. The samples themselves are not written here. The header is the one of
// fileio/wave_header.h without room kept: 44 bytes for one or two channels, 68 for more; past what RIFF's
// 32-bit sizes hold, an RF64 header 36 bytes longer, for which the rewrite moves the data back.
//
// Use: setFormat -> writeHeader at the stream's start -> (data written by the caller) -> setFrameCount ->
// rewriteHeader. Every number is written little endian.
#pragma once

#include "codec/base/fuid.h"
#include "codec/base/host_interfaces.h"
#include "codec/base/ref.h"
#include "fileio/wave_header.h"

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
    // Of the header for the frame count: kHeaderBytes or kExtensibleHeaderBytes, 36 more for an RF64 one.
    int32_t headerBytes() const;

    // Writes the header at the stream's current position; false when the stream took fewer bytes. Past what
    // RIFF's 32-bit sizes hold, the header is an RF64 one with the true sizes.
    bool writeHeader();
    // Writes the header at the start of the stream and returns to the end of the data. When the new header is
    // longer than the one there (RF64 in place of WAVE), the data between that header and the stream's
    // position moves back to make room, and the position with it.
    bool rewriteHeader();

private:
    fileio::WaveFormat waveFormat() const;
    fileio::WaveLayout layout() const;
    uint64_t dataBytes() const;
    bool moveData(int64_t from, int64_t to, int64_t by);

    Korvandel::Ref<Korvandel::IHostByteStream> stream_;
    Format format_;
    int64_t frameCount_ = 0;
};

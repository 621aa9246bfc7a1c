// WaveWriter: interleaved PCM samples into a WAVE file that becomes an RF64 file (EBU Tech 3306) once its data
// outgrows what the 32-bit sizes of RIFF hold, so that an output of any length carries true sizes.
//
// Layout, every number little endian (kHeaderBytes bytes before the samples):
//   WAVE:  "RIFF" size "WAVE"  "JUNK" 28 bytes of room                 "fmt " 40 (extensible)  "data" size
//   RF64:  "RF64" -1   "WAVE"  "ds64" RIFF size, data size, frames (64 bits each), table length 0
//                                                                       "fmt " 40 (extensible)  "data" -1
// The format chunk is always WAVE_FORMAT_EXTENSIBLE, so that the channel mask names every layout (also a mono
// centre or a 2/1 surround).
//
// Use: construct on an output (writes a provisional header) -> write ... -> finish (final header) -> the
// output's commit.
#pragma once

#include "fileio/output_file.h"

#include <cstdint>
#include <vector>

namespace fileio {

struct WaveFormat {
    int channels = 2;
    uint32_t sampleRate = 48000;
    int bitsPerSample = 16;    // 16-bit integer or 32-bit float samples
    bool floating = false;     // IEEE float samples
    uint32_t channelMask = 0;  // speaker bits: 0x1 front left, 0x2 front right, 0x4 centre, 0x8 LFE, ...

    uint32_t blockAlign() const { return uint32_t(channels) * uint32_t(bitsPerSample / 8); }
};

// The largest data chunk a plain WAVE header describes: the RIFF size (data and the other 96 header bytes
// behind its field) must still fit in 32 bits.
constexpr uint64_t kMaxWaveDataBytes = 0xFFFFFFFFull - 96;

// The header of a file whose data chunk holds dataBytes: WAVE up to kMaxWaveDataBytes, RF64 beyond. Always
// kWaveHeaderBytes long.
constexpr size_t kWaveHeaderBytes = 104;
std::vector<uint8_t> waveHeader(const WaveFormat& format, uint64_t dataBytes);

class WaveWriter {
public:
    // Error when the header cannot be written.
    WaveWriter(OutputFile& output, const WaveFormat& format);

    // Appends sample frames (channels samples each); Error naming the cause when the file takes fewer.
    void write(const int16_t* samples, size_t frames);
    void write(const float* samples, size_t frames);

    // Writes the header with the final sizes. The output is then ready for its commit.
    void finish();

    uint64_t frames() const { return frames_; }

private:
    void put(const uint8_t* bytes, size_t count);

    OutputFile& output_;
    WaveFormat format_;
    uint64_t frames_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace fileio

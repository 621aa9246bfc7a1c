// The header of a PCM WAVE file, which is an RF64 file (EBU Tech 3306) once its data outgrows what the 32-bit
// sizes of RIFF hold. Every number little endian:
//
//   WAVE:  "RIFF" size "WAVE"  ["JUNK" 28 bytes of room]                                   "fmt " ...  "data" size
//   RF64:  "RF64" -1   "WAVE"  "ds64" RIFF size, data size, frames (64 bits each), table 0  "fmt " ...  "data" -1
//
// The format chunk is WAVE_FORMAT_EXTENSIBLE (40 bytes, with the channel mask and the sample format's
// identifier) or plain PCM or float (16 bytes). With room kept, a WAVE header becomes an RF64 header of the
// same length; without it the RF64 header is 36 bytes longer than the WAVE one.
#pragma once

#include <cstdint>
#include <vector>

namespace fileio {

// Speaker bits of the channel mask; the channels of a file stand in the order of their bits.
enum : uint32_t {
    kSpeakerFrontLeft = 0x1,
    kSpeakerFrontRight = 0x2,
    kSpeakerFrontCentre = 0x4,
    kSpeakerLfe = 0x8,
    kSpeakerBackLeft = 0x10,
    kSpeakerBackRight = 0x20,
    kSpeakerBackCentre = 0x100,
    kSpeakerSideLeft = 0x200,
    kSpeakerSideRight = 0x400,
};

struct WaveFormat {
    int channels = 2;
    uint32_t sampleRate = 48000;
    int bitsPerSample = 16;    // 16-bit integer or 32-bit float samples
    bool floating = false;     // IEEE float samples
    uint32_t channelMask = 0;  // kSpeaker... bits

    uint32_t blockAlign() const { return uint32_t(channels) * uint32_t(bitsPerSample / 8); }
};

struct WaveLayout {
    bool extensible = true;  // the 40-byte format chunk
    bool keepRoom = true;    // a JUNK chunk where an RF64 file has its ds64 chunk
};

// Bytes of the header of a file with dataBytes of data.
uint64_t waveHeaderBytes(const WaveLayout& layout, uint64_t dataBytes);
// The largest data a plain WAVE header of this layout describes: the RIFF size must still fit in 32 bits.
uint64_t maxWaveDataBytes(const WaveLayout& layout);

// The header of a file whose data chunk holds dataBytes: WAVE up to maxWaveDataBytes, RF64 beyond.
std::vector<uint8_t> waveHeader(const WaveFormat& format, uint64_t dataBytes, const WaveLayout& layout = {});

}  // namespace fileio

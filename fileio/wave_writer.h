// WaveWriter: interleaved PCM samples into a WAVE file that becomes an RF64 file once its data outgrows what
// the 32-bit sizes of RIFF hold, so that an output of any length carries true sizes. Its header (wave_header.h)
// has the extensible format chunk, so that the channel mask names every layout (also a mono centre or a 2/1
// surround), and keeps the room that the RF64 header needs.
//
// Use: construct on an output (writes a provisional header) -> write ... -> finish (final header) -> the
// output's commit.
#pragma once

#include "fileio/output_file.h"
#include "fileio/wave_header.h"

#include <cstdint>
#include <vector>

namespace fileio {

// The header the writer writes before the samples, whatever their length.
constexpr size_t kWaveHeaderBytes = 104;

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
    // Each sample as the little-endian bytes of the word `word` makes of it.
    template <class Sample, class Word>
    void append(const Sample* samples, size_t frames, Word word);

    OutputFile& output_;
    WaveFormat format_;
    uint64_t frames_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace fileio

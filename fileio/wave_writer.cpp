/*
 * Streams samples to the output in bounded chunks and keeps only a frame count. The constructor
 * reserves the header's bytes, each write appends after them, and finish turns the count into
 * sizes and overwrites the header in place. That works only because both headers have the same
 * length.
 */
#include "fileio/wave_writer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace fileio {

namespace {

constexpr size_t kBufferFrames = 4096;

}  // namespace

WaveWriter::WaveWriter(OutputFile& output, const WaveFormat& format) : output_(output), format_(format) {
    const std::vector<uint8_t> header = waveHeader(format_, 0);
    output_.write(header.data(), header.size());
}

template <class Sample, class Word>
void WaveWriter::append(const Sample* samples, size_t frames, Word word) {
    // The sizeof operand is not evaluated, so no sample is read even when frames is 0.
    const size_t channels = size_t(format_.channels), bytes = sizeof(word(samples[0]));
    while (frames > 0) {
        // 10000 frames go out as 4096, 4096 and 1808, which bounds the buffer whatever the caller
        // passes.
        const size_t n = std::min(frames, kBufferFrames);
        buffer_.resize(n * channels * bytes);
        uint8_t* out = buffer_.data();  // held apart: a byte store could otherwise change the vector's own pointer
        for (size_t i = 0; i < n * channels; ++i) {
            const auto w = word(samples[i]);
            for (size_t b = 0; b < bytes; ++b) out[bytes * i + b] = uint8_t(w >> (8 * b));
        }
        output_.write(buffer_.data(), buffer_.size());
        // Counted only after the write succeeded, since finish derives the data size from it.
        frames_ += n;
        samples += n * channels;
        frames -= n;
    }
}

// The format must have 16 bits per sample here: finish multiplies by blockAlign, not by the bytes
// written.
void WaveWriter::write(const int16_t* samples, size_t frames) {
    append(samples, frames, [](int16_t s) { return uint16_t(s); });
}

void WaveWriter::write(const float* samples, size_t frames) {
    append(samples, frames, [](float s) { return std::bit_cast<uint32_t>(s); });
}

void WaveWriter::finish() {
    const uint64_t dataBytes = frames_ * format_.blockAlign();
    // RIFF chunks are padded to even length; the pad counts in the RIFF size but not in dataBytes.
    if (dataBytes & 1) {
        const uint8_t pad = 0;
        output_.write(&pad, 1);
    }
    const std::vector<uint8_t> header = waveHeader(format_, dataBytes);
    if (header.size() != kWaveHeaderBytes) throw Error(output_.name() + ": the WAVE header changed its length");
    for (size_t done = 0; done < header.size();) {
        // Writes at an absolute offset, so a short write resumes at done.
        const ssize_t n = ::pwrite(output_.fd(), header.data() + done, header.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(output_.writeFailure(n < 0 ? errno : ENOSPC));
        done += size_t(n);
    }
}

}  // namespace fileio

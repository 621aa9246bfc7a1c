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

void WaveWriter::put(const uint8_t* bytes, size_t count) { output_.write(bytes, count); }

void WaveWriter::write(const int16_t* samples, size_t frames) {
    const size_t channels = size_t(format_.channels);
    while (frames > 0) {
        const size_t n = std::min(frames, kBufferFrames);
        buffer_.resize(n * channels * 2);
        for (size_t i = 0; i < n * channels; ++i) {
            const uint16_t word = uint16_t(samples[i]);
            buffer_[2 * i] = uint8_t(word);
            buffer_[2 * i + 1] = uint8_t(word >> 8);
        }
        put(buffer_.data(), buffer_.size());
        frames_ += n;
        samples += n * channels;
        frames -= n;
    }
}

void WaveWriter::write(const float* samples, size_t frames) {
    const size_t channels = size_t(format_.channels);
    while (frames > 0) {
        const size_t n = std::min(frames, kBufferFrames);
        buffer_.resize(n * channels * 4);
        for (size_t i = 0; i < n * channels; ++i) {
            const uint32_t word = std::bit_cast<uint32_t>(samples[i]);
            for (int b = 0; b < 4; ++b) buffer_[4 * i + size_t(b)] = uint8_t(word >> (8 * b));
        }
        put(buffer_.data(), buffer_.size());
        frames_ += n;
        samples += n * channels;
        frames -= n;
    }
}

void WaveWriter::finish() {
    const uint64_t dataBytes = frames_ * format_.blockAlign();
    if (dataBytes & 1) {
        const uint8_t pad = 0;
        put(&pad, 1);
    }
    const std::vector<uint8_t> header = waveHeader(format_, dataBytes);
    if (header.size() != kWaveHeaderBytes) throw Error(output_.name() + ": the WAVE header changed its length");
    for (size_t done = 0; done < header.size();) {
        const ssize_t n = ::pwrite(output_.fd(), header.data() + done, header.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(output_.writeFailure(n < 0 ? errno : ENOSPC));
        done += size_t(n);
    }
}

}  // namespace fileio

#include "fileio/wave_writer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace fileio {

namespace {

constexpr uint32_t kRoomBytes = 28;  // the ds64 chunk's body: three 64-bit sizes and a table length
constexpr uint32_t kFormatBytes = 40;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;  // an RF64 size field: the ds64 chunk has it
constexpr size_t kBufferFrames = 4096;

// The sub-format identifiers of PCM and IEEE float samples after their first word (1 or 3), as they stand in
// the file: two 16-bit parts little endian, then 8 bytes as they are.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

class Bytes {
public:
    explicit Bytes(std::vector<uint8_t>& out) : out_(out) {}
    void id(const char* fourcc) { out_.insert(out_.end(), fourcc, fourcc + 4); }
    void u16(uint32_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }

private:
    void little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
};

}  // namespace

std::vector<uint8_t> waveHeader(const WaveFormat& format, uint64_t dataBytes) {
    const uint64_t riffBytes = kWaveHeaderBytes - 8 + dataBytes + (dataBytes & 1);
    const bool rf64 = dataBytes > kMaxWaveDataBytes;
    std::vector<uint8_t> header;
    header.reserve(kWaveHeaderBytes);
    Bytes out(header);
    out.id(rf64 ? "RF64" : "RIFF");
    out.u32(rf64 ? kUnknownSize : uint32_t(riffBytes));
    out.id("WAVE");
    out.id(rf64 ? "ds64" : "JUNK");
    out.u32(kRoomBytes);
    out.u64(rf64 ? riffBytes : 0);
    out.u64(rf64 ? dataBytes : 0);
    out.u64(rf64 && format.blockAlign() ? dataBytes / format.blockAlign() : 0);
    out.u32(0);  // no table of further sizes
    out.id("fmt ");
    out.u32(kFormatBytes);
    out.u16(kFormatExtensible);
    out.u16(uint32_t(format.channels));
    out.u32(format.sampleRate);
    out.u32(format.sampleRate * format.blockAlign());
    out.u16(format.blockAlign());
    out.u16(uint32_t(format.bitsPerSample));
    out.u16(22);  // bytes of the extension that follow
    out.u16(uint32_t(format.bitsPerSample));
    out.u32(format.channelMask);
    out.u32(format.floating ? 3 : 1);
    header.insert(header.end(), std::begin(kSubFormatTail), std::end(kSubFormatTail));
    out.id("data");
    out.u32(rf64 ? kUnknownSize : uint32_t(dataBytes));
    return header;
}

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
    for (size_t done = 0; done < header.size();) {
        const ssize_t n = ::pwrite(output_.fd(), header.data() + done, header.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(output_.writeFailure(n < 0 ? errno : ENOSPC));
        done += size_t(n);
    }
}

}  // namespace fileio

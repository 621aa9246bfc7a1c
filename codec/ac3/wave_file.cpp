/*
 * Builds a WAVE or RF64 header from the stored format and frame count and puts it into a host
 * stream. The header's size follows from the current data length, so measuring, writing and
 * rewriting agree on it. When a rewrite needs a longer header, the data is first shifted towards
 * the end, and the stream is left behind its last byte.
 */
#include "codec/ac3/wave_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Korvandel;

WaveFile::WaveFile(IHostByteStream* stream) : stream_(Ref<IHostByteStream>::share(stream)) {}

WaveFile::~WaveFile() = default;

void WaveFile::setStream(IHostByteStream* stream) { stream_ = Ref<IHostByteStream>::share(stream); }

void WaveFile::setFormat(int channels, uint32_t sampleRate, int bits) {
    format_.channels = uint16_t(channels);
    format_.sampleRate = sampleRate;
    format_.bitsPerSample = uint16_t(bits);
    format_.blockAlign = uint16_t(channels * bits / 8);
    format_.byteRate = sampleRate * format_.blockAlign;
    format_.formatTag = channels > 2 ? kFormatExtensible : 1;
    format_.validBitsPerSample = uint16_t(bits);
    // One bit per channel from the lowest up: 6 channels give 0x3F. Shifting a 32-bit value by 32
    // is undefined, hence the separate case.
    format_.channelMask = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
}

fileio::WaveFormat WaveFile::waveFormat() const {
    fileio::WaveFormat format;
    format.channels = format_.channels;
    format.sampleRate = format_.sampleRate;
    format.bitsPerSample = format_.bitsPerSample;
    format.channelMask = format_.channelMask;
    return format;
}

fileio::WaveLayout WaveFile::layout() const {
    fileio::WaveLayout layout;
    layout.extensible = format_.formatTag == kFormatExtensible;
    layout.keepRoom = false;  // the provisional header is the plain one
    return layout;
}

// A negative count reads as no data; widening before the multiplication keeps lengths past 4 GiB
// exact.
uint64_t WaveFile::dataBytes() const { return uint64_t(std::max<int64_t>(frameCount_, 0)) * format_.blockAlign; }

int32_t WaveFile::headerBytes() const { return int32_t(fileio::waveHeaderBytes(layout(), dataBytes())); }

bool WaveFile::writeHeader() {
    if (!stream_) return false;
    const std::vector<uint8_t> header = fileio::waveHeader(waveFormat(), dataBytes(), layout());
    int32_t done = 0;
    stream_->write(header.data(), int32_t(header.size()), &done);
    return done == int32_t(header.size());
}

// Shifts the bytes between `from` and `to` by `by` in blocks of at most 1 MiB: of 2.5 MiB, the
// last 1 MiB goes first and the front 0.5 MiB last. The first failed or short step ends it with
// false; blocks already moved stay moved.
bool WaveFile::moveData(int64_t from, int64_t to, int64_t by) {
    constexpr int64_t kChunk = 1 << 20;
    std::vector<uint8_t> buffer(size_t(std::min(kChunk, std::max<int64_t>(to - from, 0))));
    // From the end backwards, so that nothing is overwritten before it has moved.
    for (int64_t end = to; end > from;) {
        const int32_t n = int32_t(std::min(kChunk, end - from));
        const int64_t start = end - n;
        int64_t reached = -1;
        int32_t done = 0;
        if (stream_->seek(start, IHostByteStream::SeekFromStart, &reached) != ResultOk || reached != start ||
            stream_->read(buffer.data(), n, &done) != ResultOk || done != n ||
            stream_->seek(start + by, IHostByteStream::SeekFromStart, &reached) != ResultOk || reached != start + by ||
            stream_->write(buffer.data(), n, &done) != ResultOk || done != n)
            return false;
        end = start;
    }
    return true;
}

bool WaveFile::rewriteHeader() {
    if (!stream_) return false;
    int64_t position = 0, reached = -1;
    // The position on entry counts as the end of the data, so the stream must still stand there.
    if (stream_->tell(&position) != ResultOk) return false;
    // The header there: RF64 already, or the WAVE header the data follows.
    uint8_t magic[4] = {};
    int32_t got = 0;
    if (stream_->seek(0, IHostByteStream::SeekFromStart, &reached) != ResultOk || reached != 0) return false;
    stream_->read(magic, 4, &got);
    const fileio::WaveLayout shape = layout();
    // One byte more than a WAVE header can describe selects the RF64 length, whatever the new data
    // length is.
    const int64_t there = std::memcmp(magic, "RF64", 4) == 0
                              ? int64_t(fileio::waveHeaderBytes(shape, fileio::maxWaveDataBytes(shape) + 1))
                              : int64_t(fileio::waveHeaderBytes(shape, 0));
    const int64_t by = int64_t(fileio::waveHeaderBytes(shape, dataBytes())) - there;
    // The data has to move before the header is written: a header 36 bytes longer would overwrite
    // the first 36 bytes of data.
    bool ok = by <= 0 || moveData(there, position, by);
    ok = ok && stream_->seek(0, IHostByteStream::SeekFromStart, &reached) == ResultOk && reached == 0 && writeHeader();
    const int64_t end = position + std::max<int64_t>(by, 0);
    return stream_->seek(end, IHostByteStream::SeekFromStart, &reached) == ResultOk && reached == end && ok;
}

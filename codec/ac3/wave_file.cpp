#include "codec/ac3/wave_file.h"

#include "codec/base/streamer.h"

#include <algorithm>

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
    format_.channelMask = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
}

bool WaveFile::writeHeader() {
    if (!stream_) return false;
    IBStreamer out(stream_.get());
    out.setByteOrder(FStreamer::LittleEndian);

    const bool extensible = format_.channels > 2;
    const uint32_t riffOverhead = uint32_t(headerBytes() - 8);  // the RIFF size counts all behind its field
    const uint64_t wanted = uint64_t(std::max<int64_t>(frameCount_, 0)) * format_.blockAlign;
    const uint32_t dataSize = uint32_t(std::min<uint64_t>(wanted, UINT32_MAX - riffOverhead));

    bool ok = out.writeRaw("RIFF", 4) == 4;
    ok = out.writeUInt32(dataSize + riffOverhead) && ok;
    ok = out.writeRaw("WAVEfmt ", 8) == 8 && ok;
    ok = out.writeUInt32(extensible ? 40 : 16) && ok;
    ok = out.writeUInt16(format_.formatTag) && ok;
    ok = out.writeUInt16(format_.channels) && ok;
    ok = out.writeUInt32(format_.sampleRate) && ok;
    ok = out.writeUInt32(format_.byteRate) && ok;
    ok = out.writeUInt16(format_.blockAlign) && ok;
    ok = out.writeUInt16(format_.bitsPerSample) && ok;
    if (extensible) {
        ok = out.writeUInt16(22) && ok;  // bytes of the extension that follow
        ok = out.writeUInt16(format_.validBitsPerSample) && ok;
        ok = out.writeUInt32(format_.channelMask) && ok;
        // The identifier's first word and its two half-words little endian, its last 8 bytes as they stand.
        const FUID& id = format_.subFormat;
        uint8_t tail[8];
        for (int i = 0; i < 4; ++i) {
            tail[i] = uint8_t(id.word(3) >> (24 - 8 * i));
            tail[4 + i] = uint8_t(id.word(4) >> (24 - 8 * i));
        }
        ok = out.writeUInt32(id.word(1)) && ok;
        ok = out.writeUInt16(uint16_t(id.word(2) >> 16)) && ok;
        ok = out.writeUInt16(uint16_t(id.word(2))) && ok;
        ok = out.writeRaw(tail, 8) == 8 && ok;
    }
    ok = out.writeRaw("data", 4) == 4 && ok;
    ok = out.writeUInt32(dataSize) && ok;
    return ok;
}

bool WaveFile::rewriteHeader() {
    if (!stream_) return false;
    IBStreamer out(stream_.get());
    const int64_t position = out.tell();
    const bool ok = out.seek(0, IHostByteStream::SeekFromStart) == 0 && writeHeader();
    return out.seek(position, IHostByteStream::SeekFromStart) == position && ok;
}

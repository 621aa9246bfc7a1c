/*
 * Turns typed values into bytes and back. Values of 16 bits or more pass as unsigned bit patterns
 * through writeBits and readBits, which call the virtual raw operations; IBStreamer forwards those
 * to a host stream. SizeMarker is built on the same typed calls plus tell and seek, so its length
 * prefix follows the streamer's byte order, which must therefore match between writing and
 * reading.
 */
#include "codec/base/streamer.h"

#include <bit>
#include <climits>
#include <type_traits>

namespace Korvandel {

// ---- byte order

bool FStreamer::writeBits(uint64_t bits, int bytes) {
    uint8_t out[8];
    for (int i = 0; i < bytes; ++i) {
        // For 0x01020304 in 4 bytes, big endian shifts by 24, 16, 8, 0 and emits 01 02 03 04;
        // little endian shifts by 0, 8, 16, 24 and emits 04 03 02 01.
        const int shift = byteOrder_ == BigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out[i] = static_cast<uint8_t>(bits >> shift);
    }
    return writeRaw(out, bytes) == bytes;
}

bool FStreamer::readBits(uint64_t& bits, int bytes) {
    uint8_t in[8];
    // Cleared before the read, so a short read leaves 0 and not a partly assembled value.
    bits = 0;
    if (readRaw(in, bytes) != bytes) return false;
    for (int i = 0; i < bytes; ++i) {
        const int shift = byteOrder_ == BigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        // Widening before the shift matters: a byte would otherwise be promoted to int, too narrow
        // for shifts of up to 56.
        bits |= uint64_t(in[i]) << shift;
    }
    return true;
}

template <class T>
bool FStreamer::writeValue(T v) {
    using Bits = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    // bit_cast keeps the exact pattern, so 1.0f becomes 0x3F800000 and is written big endian as 3F
    // 80 00 00. The unsigned type keeps negative integers from being sign-extended into the 64
    // bits.
    return writeBits(std::bit_cast<Bits>(v), sizeof(T));
}

template <class T>
bool FStreamer::readValue(T& v) {
    using Bits = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
    uint64_t bits;
    const bool ok = readBits(bits, sizeof(T));
    v = std::bit_cast<T>(static_cast<Bits>(ok ? bits : 0));
    return ok;
}

// ---- single values

bool FStreamer::writeInt8(int8_t v) { return writeRaw(&v, 1) == 1; }
bool FStreamer::writeUInt8(uint8_t v) { return writeRaw(&v, 1) == 1; }
bool FStreamer::writeInt16(int16_t v) { return writeValue(v); }
bool FStreamer::writeUInt16(uint16_t v) { return writeValue(v); }
bool FStreamer::writeInt32(int32_t v) { return writeValue(v); }
bool FStreamer::writeUInt32(uint32_t v) { return writeValue(v); }
bool FStreamer::writeInt64(int64_t v) { return writeValue(v); }
bool FStreamer::writeUInt64(uint64_t v) { return writeValue(v); }
bool FStreamer::writeFloat(float v) { return writeValue(v); }
bool FStreamer::writeDouble(double v) { return writeValue(v); }
bool FStreamer::writeBool(bool v) { return writeInt16(v ? 1 : 0); }

bool FStreamer::readInt8(int8_t& v) {
    // Reading into a local keeps `v` untouched when the read fails.
    int8_t in;
    if (readRaw(&in, 1) != 1) return false;
    v = in;
    return true;
}

bool FStreamer::readUInt8(uint8_t& v) {
    uint8_t in;
    if (readRaw(&in, 1) != 1) return false;
    v = in;
    return true;
}

bool FStreamer::readInt16(int16_t& v) { return readValue(v); }
bool FStreamer::readUInt16(uint16_t& v) { return readValue(v); }
bool FStreamer::readInt32(int32_t& v) { return readValue(v); }
bool FStreamer::readUInt32(uint32_t& v) { return readValue(v); }
bool FStreamer::readInt64(int64_t& v) { return readValue(v); }
bool FStreamer::readUInt64(uint64_t& v) { return readValue(v); }
bool FStreamer::readFloat(float& v) { return readValue(v); }
bool FStreamer::readDouble(double& v) { return readValue(v); }

bool FStreamer::readBool(bool& v) {
    int16_t raw;
    // readInt16 assigns `raw` even on failure, so a failed read gives false for both the value and
    // the answer.
    const bool ok = readInt16(raw);
    v = raw != 0;
    return ok;
}

// ---- arrays

namespace {
template <class T, class Write>
bool writeEach(const T* v, int32_t count, Write write) {
    // A count of 0 or less runs no step and answers true.
    for (int32_t i = 0; i < count; ++i)
        if (!write(v[i])) return false;
    return true;
}

template <class T, class Read>
bool readEach(T* v, int32_t count, Read read) {
    for (int32_t i = 0; i < count; ++i)
        if (!read(v[i])) return false;
    return true;
}
}  // namespace

// Each pair applies the single-value method of the same name to the elements; the read lambda
// takes a reference so that values land in the caller's array.
#define KORVANDEL_STREAMER_ARRAYS(Name, Type)                                                                          \
    bool FStreamer::write##Name##Array(const Type* v, int32_t count) {                                                 \
        return writeEach(v, count, [this](Type x) { return write##Name(x); });                                         \
    }                                                                                                                  \
    bool FStreamer::read##Name##Array(Type* v, int32_t count) {                                                        \
        return readEach(v, count, [this](Type& x) { return read##Name(x); });                                          \
    }

KORVANDEL_STREAMER_ARRAYS(Int16, int16_t)
KORVANDEL_STREAMER_ARRAYS(UInt16, uint16_t)
KORVANDEL_STREAMER_ARRAYS(Int32, int32_t)
KORVANDEL_STREAMER_ARRAYS(UInt32, uint32_t)
KORVANDEL_STREAMER_ARRAYS(Int64, int64_t)
KORVANDEL_STREAMER_ARRAYS(UInt64, uint64_t)
KORVANDEL_STREAMER_ARRAYS(Float, float)
KORVANDEL_STREAMER_ARRAYS(Double, double)
#undef KORVANDEL_STREAMER_ARRAYS

// ---- host byte stream

namespace {
// 3000000000 is cut to 2147483647 and a negative count becomes 0, where a plain cast could turn a
// large count negative.
int32_t hostCount(int64_t count) { return count <= 0 ? 0 : count > INT32_MAX ? INT32_MAX : int32_t(count); }
}  // namespace

int64_t IBStreamer::readRaw(void* buffer, int64_t count) {
    int32_t done = 0;
    // The moved count, not the result code, is what callers see; it stays 0 if the stream never
    // sets it.
    stream_->read(buffer, hostCount(count), &done);
    return done;
}

int64_t IBStreamer::writeRaw(const void* buffer, int64_t count) {
    int32_t done = 0;
    stream_->write(buffer, hostCount(count), &done);
    return done;
}

int64_t IBStreamer::seek(int64_t position, int32_t mode) {
    int64_t result = -1;
    stream_->seek(position, mode, &result);
    return result;
}

int64_t IBStreamer::tell() {
    int64_t position = 0;
    stream_->tell(&position);
    return position;
}

// ---- size marker

void SizeMarker::beginWrite() {
    // One marker remembers one position, so nested blocks need a marker each.
    position_ = streamer_.tell();
    streamer_.writeInt32(0);
}

int32_t SizeMarker::endWrite() {
    if (position_ < 0) return 0;
    const int64_t end = streamer_.tell();
    // The 4 bytes of the prefix are not counted: a block begun at 100 with 20 bytes of content
    // ends at 124, giving 124 - 100 - 4 = 20.
    const int32_t size = int32_t(end - position_ - 4);
    streamer_.seek(position_, IHostByteStream::SeekFromStart);
    streamer_.writeInt32(size);
    // Returning to the end lets later writes continue behind the block instead of over its
    // content.
    streamer_.seek(end, IHostByteStream::SeekFromStart);
    return size;
}

int32_t SizeMarker::beginRead() {
    const int64_t begin = streamer_.tell();
    int32_t size = 0;
    streamer_.readInt32(size);
    // Mirrors endWrite: a prefix at 100 holding 20 puts the end at 124. If the prefix cannot be
    // read, `size` is 0 and the end lies right behind it.
    position_ = begin + 4 + size;
    return size;
}

void SizeMarker::endRead() {
    if (position_ >= 0) streamer_.seek(position_, IHostByteStream::SeekFromStart);
}

}  // namespace Korvandel

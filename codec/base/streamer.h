// Typed reads and writes in a chosen byte order over four raw operations (FStreamer), the raw operations on a
// host byte stream (IBStreamer), and length-prefixed blocks (SizeMarker).
//
// Every value is written and read byte by byte in the stream's order, never by copying its memory, so the
// stream bytes are the same on any processor. Each typed operation answers true only when the raw operation
// moved exactly the value's size; a short read of 16 bits or more leaves the value 0 (of 8 bits: unchanged).
// A streamer and its stream belong to one thread at a time.
#pragma once

#include "codec/base/host_interfaces.h"

namespace Korvandel {

class FStreamer {
public:
    enum ByteOrder : int16_t { LittleEndian = 0, BigEndian = 1 };  // any value but 1 reads as little endian

    FStreamer() = default;

    int16_t byteOrder() const { return byteOrder_; }
    void setByteOrder(int16_t order) { byteOrder_ = order; }

    virtual int64_t readRaw(void* buffer, int64_t count) = 0;
    virtual int64_t writeRaw(const void* buffer, int64_t count) = 0;
    virtual int64_t seek(int64_t position, int32_t mode) = 0;
    virtual int64_t tell() = 0;

    bool writeInt8(int8_t v);
    bool writeUInt8(uint8_t v);
    bool writeInt16(int16_t v);
    bool writeUInt16(uint16_t v);
    bool writeInt32(int32_t v);
    bool writeUInt32(uint32_t v);
    bool writeInt64(int64_t v);
    bool writeUInt64(uint64_t v);
    bool writeFloat(float v);
    bool writeDouble(double v);
    bool writeBool(bool v);  // as a 16-bit integer

    bool readInt8(int8_t& v);
    bool readUInt8(uint8_t& v);
    bool readInt16(int16_t& v);
    bool readUInt16(uint16_t& v);
    bool readInt32(int32_t& v);
    bool readUInt32(uint32_t& v);
    bool readInt64(int64_t& v);
    bool readUInt64(uint64_t& v);
    bool readFloat(float& v);
    bool readDouble(double& v);
    bool readBool(bool& v);  // true when the 16-bit value is not 0

    // Element by element; the first failure stops with false (a failed read leaves that element 0).
    bool writeInt16Array(const int16_t* v, int32_t count);
    bool writeUInt16Array(const uint16_t* v, int32_t count);
    bool writeInt32Array(const int32_t* v, int32_t count);
    bool writeUInt32Array(const uint32_t* v, int32_t count);
    bool writeInt64Array(const int64_t* v, int32_t count);
    bool writeUInt64Array(const uint64_t* v, int32_t count);
    bool writeFloatArray(const float* v, int32_t count);
    bool writeDoubleArray(const double* v, int32_t count);
    bool readInt16Array(int16_t* v, int32_t count);
    bool readUInt16Array(uint16_t* v, int32_t count);
    bool readInt32Array(int32_t* v, int32_t count);
    bool readUInt32Array(uint32_t* v, int32_t count);
    bool readInt64Array(int64_t* v, int32_t count);
    bool readUInt64Array(uint64_t* v, int32_t count);
    bool readFloatArray(float* v, int32_t count);
    bool readDoubleArray(double* v, int32_t count);

protected:
    ~FStreamer() = default;

private:
    bool writeBits(uint64_t bits, int bytes);
    bool readBits(uint64_t& bits, int bytes);
    template <class T>
    bool writeValue(T v);
    template <class T>
    bool readValue(T& v);

    int16_t byteOrder_ = BigEndian;
};

// The raw operations on a host byte stream, borrowed: the stream must outlive the streamer.
class IBStreamer : public FStreamer {
public:
    explicit IBStreamer(IHostByteStream* stream) : stream_(stream) {}

    // Counts beyond the host stream's 32-bit reach are cut to its largest count: the answer then says how
    // much really moved.
    int64_t readRaw(void* buffer, int64_t count) override;
    int64_t writeRaw(const void* buffer, int64_t count) override;
    int64_t seek(int64_t position, int32_t mode) override;  // -1 when the stream does not answer
    int64_t tell() override;

private:
    IHostByteStream* stream_;
};

// A block preceded by its 32-bit length: beginWrite, the block's bytes, endWrite; or beginRead, reading, endRead.
class SizeMarker {
public:
    explicit SizeMarker(FStreamer& streamer) : streamer_(streamer) {}

    void beginWrite();    // remembers the position and writes a 32-bit 0 in place of the size
    int32_t endWrite();   // writes the block's size in its place: the size, or 0 when never begun
    int32_t beginRead();  // reads the size and remembers where the block ends
    void endRead();       // moves behind the block, however much of it was read

private:
    FStreamer& streamer_;
    int64_t position_ = -1;
};

}  // namespace Korvandel

/*
 * Writes values through a streamer into a memory stream, then checks either the raw bytes or what
 * comes back after seeking to the start. Streamer and stream share one position, so a test must
 * rewind before it reads. The byte order stays as last set and applies to writes and reads alike.
 */
#include "codec/base/streamer.h"
#include "host/host_memory_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Korvandel;

namespace {

class StreamerTest : public ::testing::Test {
protected:
    // Gives up the creation's reference, which the plain pointer member would not do by itself.
    ~StreamerTest() override { stream->dropReference(); }

    std::vector<uint8_t> bytes() const { return stream->bytes(); }

    // Must stay declared before streamer: members are initialised in declaration order, and
    // streamer is built from this pointer.
    host::HostMemoryStream* stream = new host::HostMemoryStream;
    IBStreamer streamer{stream};
};

}  // namespace

TEST_F(StreamerTest, ByteOrders) {
    streamer.setByteOrder(FStreamer::LittleEndian);
    ASSERT_TRUE(streamer.writeInt32(1));
    ASSERT_TRUE(streamer.writeUInt16(0x1234));
    streamer.setByteOrder(FStreamer::BigEndian);
    ASSERT_TRUE(streamer.writeInt32(1));
    ASSERT_TRUE(streamer.writeInt64(-2));
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{1, 0, 0, 0, 0x34, 0x12, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFE}));
    streamer.setByteOrder(7);  // anything but 1 is little endian
    ASSERT_TRUE(streamer.writeUInt16(0xABCD));
    EXPECT_EQ(bytes().back(), 0xAB);
}

// No order is set here, so the expected bytes also pin big endian as the default.
TEST_F(StreamerTest, FloatsAreOrderedLikeIntegers) {
    ASSERT_TRUE(streamer.writeFloat(1.0f));   // 3F800000
    ASSERT_TRUE(streamer.writeDouble(-2.0));  // C000000000000000
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0}));
    streamer.seek(0, IHostByteStream::SeekFromStart);
    float f = 0;
    double d = 0;
    ASSERT_TRUE(streamer.readFloat(f));
    ASSERT_TRUE(streamer.readDouble(d));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
}

TEST_F(StreamerTest, RoundTripOfEveryKind) {
    streamer.setByteOrder(FStreamer::LittleEndian);
    const int16_t shorts[3] = {-1, 2, 0x7FFF};
    const uint64_t longs[2] = {0x0102030405060708ull, 0};
    ASSERT_TRUE(streamer.writeInt8(-5));
    ASSERT_TRUE(streamer.writeUInt8(200));
    ASSERT_TRUE(streamer.writeUInt32(0xDEADBEEF));
    ASSERT_TRUE(streamer.writeBool(true));
    ASSERT_TRUE(streamer.writeInt16Array(shorts, 3));
    ASSERT_TRUE(streamer.writeUInt64Array(longs, 2));
    streamer.seek(0, IHostByteStream::SeekFromStart);

    int8_t i8 = 0;
    uint8_t u8 = 0;
    uint32_t u32 = 0;
    bool flag = false;
    int16_t readShorts[3] = {};
    uint64_t readLongs[2] = {};
    ASSERT_TRUE(streamer.readInt8(i8));
    ASSERT_TRUE(streamer.readUInt8(u8));
    ASSERT_TRUE(streamer.readUInt32(u32));
    ASSERT_TRUE(streamer.readBool(flag));
    ASSERT_TRUE(streamer.readInt16Array(readShorts, 3));
    ASSERT_TRUE(streamer.readUInt64Array(readLongs, 2));
    EXPECT_EQ(i8, -5);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_TRUE(flag);
    EXPECT_EQ(std::vector<int16_t>(readShorts, readShorts + 3), std::vector<int16_t>(shorts, shorts + 3));
    EXPECT_EQ(readLongs[0], longs[0]);
}

TEST_F(StreamerTest, ShortReads) {
    const uint8_t three[3] = {1, 2, 3};
    streamer.writeRaw(three, 3);
    streamer.seek(0, IHostByteStream::SeekFromStart);
    int32_t value = 99;
    EXPECT_FALSE(streamer.readInt32(value));
    // A failed 32-bit read still clears the value and uses up the three bytes there were, which
    // leaves the next read at the end.
    EXPECT_EQ(value, 0);

    uint8_t byte = 42;
    EXPECT_FALSE(streamer.readUInt8(byte));  // at the end: an 8-bit value stays
    EXPECT_EQ(byte, 42);

    streamer.seek(0, IHostByteStream::SeekFromStart);
    int16_t pair[2] = {7, 7};
    // The array read fails as a whole but keeps what was complete: bytes 1, 2 give 0x0102, and the
    // lone 3 gives 0.
    EXPECT_FALSE(streamer.readInt16Array(pair, 2));
    EXPECT_EQ(pair[0], 0x0102);
    EXPECT_EQ(pair[1], 0);

    const uint8_t two[2] = {0, 2};
    stream->seek(0, IHostByteStream::SeekFromStart, nullptr);
    streamer.writeRaw(two, 2);
    streamer.seek(0, IHostByteStream::SeekFromStart);
    // The bytes are now 0, 2, 3. The flag is true only because the read goes past the first byte:
    // 00 02 is a big-endian 2.
    bool flag = false;
    EXPECT_TRUE(streamer.readBool(flag));  // a stored 2 reads as true
    EXPECT_TRUE(flag);
}

TEST_F(StreamerTest, SizeMarkerBlocks) {
    SizeMarker unbegun(streamer);
    // Without beginWrite there is no block to close, so endWrite reports 0 and leaves the stream
    // untouched.
    EXPECT_EQ(unbegun.endWrite(), 0);
    EXPECT_TRUE(bytes().empty());

    streamer.setByteOrder(FStreamer::LittleEndian);
    streamer.writeUInt8(0xAA);
    SizeMarker marker(streamer);
    marker.beginWrite();
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    streamer.writeRaw(ten, 10);
    // The size field takes offsets 1 to 4 and the data 5 to 14. endWrite fills in the size, which
    // excludes the field itself, and puts the position back at 15 for the next write.
    EXPECT_EQ(marker.endWrite(), 10);
    EXPECT_EQ(streamer.tell(), 15);
    streamer.writeUInt8(0xBB);
    const std::vector<uint8_t> written = bytes();
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + 1, written.begin() + 5), (std::vector<uint8_t>{10, 0, 0, 0}));

    streamer.seek(1, IHostByteStream::SeekFromStart);
    SizeMarker reader(streamer);
    EXPECT_EQ(reader.beginRead(), 10);
    uint8_t some[3];
    streamer.readRaw(some, 3);
    // Only three of the ten bytes were read, so the position is 8; endRead moves it to the block's
    // end at 15, where 0xBB lies.
    reader.endRead();
    uint8_t after = 0;
    ASSERT_TRUE(streamer.readUInt8(after));
    EXPECT_EQ(after, 0xBB);
}

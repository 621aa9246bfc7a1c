/*
 * Checks a growable byte block that tracks two lengths: the allocated size and the fill, meaning
 * the bytes in use, which never exceeds it. Appending and prepending work on the fill and enlarge
 * the block as needed, while resizing, filling and copying within work on the block itself.
 * Expected sizes are exact, so a change to the growth rule shows up here.
 */
#include "codec/base/byte_buffer.h"
#include "codec/base/kstring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Korvandel;

namespace {
// Copies only the bytes in use. The allocated rest behind the fill size is left out.
std::vector<uint8_t> bytesOf(const ByteBuffer& b) { return {b.data(), b.data() + b.fillSize()}; }
}  // namespace

TEST(ByteBuffer, PutGrowsByWhatItNeedsPlusTheStep) {
    ByteBuffer b;
    std::vector<uint8_t> data(5000, 7);
    ASSERT_EQ(b.put(data.data(), 10), 1);
    // 10 bytes needed plus the default step of 4096.
    EXPECT_EQ(b.size(), 4106u);
    EXPECT_EQ(b.fillSize(), 10u);
    ASSERT_EQ(b.put(data.data(), 5000), 1);
    // The need is added to the current size, not to the fill: 4106 + 5000 + 4096 = 13202.
    EXPECT_EQ(b.size(), 13202u);
    EXPECT_EQ(b.fillSize(), 5010u);
    EXPECT_EQ(b.put(nullptr, 3), 0);

    ByteBuffer text;
    text.put("ab");
    text.put(String("cd"));
    text.put(String());
    text.put(uint8_t('!'));
    // A plain text goes in without its terminator, a String with it. The two zeros are the end of
    // "cd" and the whole of the empty String.
    EXPECT_EQ(bytesOf(text), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 0, 0, '!'}));
}

TEST(ByteBuffer, SizeAndFill) {
    ByteBuffer b(16, 0xEE);
    b.setFillSize(10);
    // Shrinking below the fill of 10 cuts the fill to 4 as well.
    b.setSize(4);
    EXPECT_EQ(b.fillSize(), 4u);
    EXPECT_EQ(b.setFillSize(5), 0);
    EXPECT_EQ(b.setFillSize(2), 1);
    b.grow(3);
    EXPECT_EQ(b.size(), 4u);
    b.grow(8);
    EXPECT_EQ(b.size(), 8u);

    // With false only the bytes added by the growth from 8 to 12 are set, so byte 3 keeps its old
    // value. With true the whole block is overwritten.
    b.setSizeFilled(12, 0x11, false);
    EXPECT_EQ(*b.byteAt(3), 0xEE);
    EXPECT_EQ(*b.byteAt(11), 0x11);
    b.setSizeFilled(12, 0x22, true);
    EXPECT_EQ(*b.byteAt(0), 0x22);
    // Starts at the fill size, which is 2 here, so byte 1 is kept.
    b.fillTail(0x33);
    EXPECT_EQ(*b.byteAt(1), 0x22);
    EXPECT_EQ(*b.byteAt(2), 0x33);
    b.setSize(0);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.fillSize(), 0u);
}

TEST(ByteBuffer, InsertFrontAndPrepend) {
    const uint8_t start[3] = {1, 2, 3};
    ByteBuffer b(start, 3);
    b.setFillSize(3);
    ASSERT_TRUE(b.insertFront(2, true));
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0, 0, 1, 2, 3}));
    EXPECT_EQ(b.prepend("xy"), 1);
    EXPECT_EQ(b.prepend(""), 0);
    EXPECT_EQ(b.prepend(uint8_t('>')), 1);
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{'>', 'x', 'y', 0, 0, 1, 2, 3}));
}

TEST(ByteBuffer, CopyWithinAndByteAt) {
    const uint8_t start[6] = {1, 2, 3, 4, 5, 6};
    ByteBuffer b(start, 6);
    EXPECT_EQ(b.copyWithin(0, 2, 4), 1);  // overlapping ranges
    EXPECT_EQ(std::vector<uint8_t>(b.data(), b.data() + 6), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4}));
    // Bytes 4 and 5 hold 3 and 4 after the first copy. They land at 8 and 9, so the block grows to
    // 10.
    EXPECT_EQ(b.copyWithin(4, 8, 2), 1);  // grows to hold the destination
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(*b.byteAt(9), 4);
    EXPECT_EQ(b.copyWithin(0, 0, 0), 0);
    // The source would run from 8 to 11, past the size of 10, and is refused.
    EXPECT_EQ(b.copyWithin(8, 0, 3), 0);

    // An index past the end yields a spare byte that may be written. It is reset on the next such
    // call, so the 9 stored in it is gone.
    uint8_t* dummy = b.byteAt(b.size());
    EXPECT_EQ(*dummy, 0);
    *dummy = 9;
    EXPECT_EQ(*b.byteAt(1000), 0);  // reads 0 again
}

TEST(ByteBuffer, CopyMoveTakeEquals) {
    ByteBuffer a;
    a.setGrowStep(100);
    a.put("hello");
    ByteBuffer copy(a);
    EXPECT_TRUE(copy.equals(a));
    EXPECT_EQ(copy.growStep(), 100u);
    EXPECT_EQ(copy.fillSize(), 5u);

    ByteBuffer assigned;
    assigned = a;
    EXPECT_TRUE(assigned.equals(a));
    *assigned.byteAt(0) = 'j';
    EXPECT_FALSE(assigned.equals(a));

    ByteBuffer moved;
    moved = std::move(assigned);
    EXPECT_EQ(assigned.data(), nullptr);
    EXPECT_EQ(assigned.size(), 0u);
    EXPECT_EQ(*moved.byteAt(0), 'j');

    const uint32_t size = moved.size();
    // Hands the block to the caller, who must release it with std::free, and leaves the buffer
    // empty.
    uint8_t* block = moved.take();
    EXPECT_NE(block, nullptr);
    EXPECT_GT(size, 0u);
    EXPECT_EQ(moved.size(), 0u);
    std::free(block);
}

// The host's byte streams over memory and files behave alike: the same table of transfers runs on both.
#include "codec/base/interface_ids.h"
#include "host/host_file_stream.h"
#include "host/host_memory_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Korvandel;

namespace {

// Writes, seeks and reads through one shared position, then tries the calls a stream must refuse.
// The stream has to be new, empty and open for both reading and writing, since the steps build on
// exact positions. It is left holding nine bytes, "abcdef", two zeros and "!", which the memory
// and file tests check afterwards in their own storage. The remaining tests cover what differs:
// memory limits, closing, and the modes in which a file is opened.
void checkStream(IHostByteStream* s) {
    int32_t done = -1;
    ASSERT_EQ(s->write("abcdef", 6, &done), ResultOk);
    EXPECT_EQ(done, 6);
    int64_t at = -1;
    ASSERT_EQ(s->tell(&at), ResultOk);
    EXPECT_EQ(at, 6);

    // Two back from the end at 6 gives 4, so the read of 8 finds only "ef". The zeroed buffer
    // supplies the end of the string.
    ASSERT_EQ(s->seek(-2, IHostByteStream::SeekFromEnd, &at), ResultOk);
    EXPECT_EQ(at, 4);
    char buffer[8] = {};
    ASSERT_EQ(s->read(buffer, 8, &done), ResultOk);  // meets the end: what is left
    EXPECT_EQ(done, 2);
    EXPECT_STREQ(buffer, "ef");
    // At the end a read still succeeds and reports 0 bytes.
    ASSERT_EQ(s->read(buffer, 8, &done), ResultOk);
    EXPECT_EQ(done, 0);

    // The marker shows that a refused seek does not write its result.
    at = 77;
    EXPECT_EQ(s->seek(-1, IHostByteStream::SeekFromStart, &at), ResultInvalidArgument);
    EXPECT_EQ(at, 77);
    EXPECT_EQ(s->seek(0, 9, &at), ResultInvalidArgument);
    ASSERT_EQ(s->tell(&at), ResultOk);
    EXPECT_EQ(at, 6);  // a refused seek leaves the position

    // Going behind the end is allowed and adds no bytes yet. The write at 8 makes the length 9,
    // and three back from there is 6, where the gap starts.
    ASSERT_EQ(s->seek(8, IHostByteStream::SeekFromStart, nullptr), ResultOk);
    ASSERT_EQ(s->write("!", 1, nullptr), ResultOk);  // behind the end: the gap reads as zeros
    ASSERT_EQ(s->seek(-3, IHostByteStream::SeekFromCurrent, &at), ResultOk);
    EXPECT_EQ(at, 6);
    ASSERT_EQ(s->read(buffer, 3, &done), ResultOk);
    // The length is given because the leading zeros would end a plain C string at once.
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\0!", 3));
    EXPECT_EQ(s->read(nullptr, 3, &done), ResultInvalidArgument);
    EXPECT_EQ(s->write("x", -1, &done), ResultInvalidArgument);
}

}  // namespace

TEST(HostStreams, MemoryStream) {
    auto* s = new host::HostMemoryStream;
    checkStream(s);
    EXPECT_EQ(s->bytes().size(), 9u);
    void* out = nullptr;
    ASSERT_EQ(s->unknown()->findInterface(iid::IHostByteStream, &out), ResultOk);
    EXPECT_EQ(out, static_cast<IHostByteStream*>(s));
    // The query above added a reference, so one is left after the first drop.
    EXPECT_EQ(s->dropReference(), 1u);
    EXPECT_EQ(s->dropReference(), 0u);
}

TEST(HostStreams, MemoryStreamRefusesWhatMemoryCannotHold) {
    auto* s = new host::HostMemoryStream;
    // The seek to such a far position is accepted; it is the write that fails, reporting 0 bytes
    // and leaving the contents empty.
    ASSERT_EQ(s->seek(int64_t(1) << 62, IHostByteStream::SeekFromStart, nullptr), ResultOk);
    int32_t done = -1;
    EXPECT_EQ(s->write("x", 1, &done), ResultFailed);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(s->bytes().empty());
    s->dropReference();
}

TEST(HostStreams, FileStream) {
    ossra::test::TempDir folder;
    const std::string path = folder.path("out.bin");
    auto* s = host::HostFileStream::open(path.c_str(), host::HostFileStream::CreateNew);
    ASSERT_NE(s, nullptr);
    checkStream(s);
    // Closed before the file is read back below. The object outlives its file and still needs its
    // reference dropped.
    EXPECT_TRUE(s->close());
    int32_t done = -1;
    EXPECT_EQ(s->write("x", 1, &done), ResultFailed);  // closed
    EXPECT_EQ(done, 0);
    s->dropReference();

    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, std::string("abcdef\0\0!", 9));

    // An existing file is never replaced by a new stream.
    EXPECT_EQ(host::HostFileStream::open(path.c_str(), host::HostFileStream::CreateNew), nullptr);
    // Checked before the next open can change errno.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(host::HostFileStream::open(folder.path("missing").c_str(), host::HostFileStream::ReadOnly), nullptr);

    auto* reader = host::HostFileStream::open(path.c_str(), host::HostFileStream::ReadOnly);
    ASSERT_NE(reader, nullptr);
    char buffer[4];
    ASSERT_EQ(reader->read(buffer, 4, &done), ResultOk);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(reader->write("x", 1, &done), ResultFailed);  // read-only
    reader->dropReference();
}

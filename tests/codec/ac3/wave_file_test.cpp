// The WAVE header against the RIFF/WAVE layout, field by field, and read back by an independent reader
// (ffprobe, a black box).
#include "codec/ac3/wave_file.h"
#include "codec/base/interface_ids.h"
#include "host/host_file_stream.h"
#include "host/host_memory_stream.h"
#include "tests/support/oracle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Korvandel;

namespace {

// The header as the RIFF/WAVE format lays it out, built here from its fields.
class Riff {
public:
    // Takes exactly four characters and leaves out the terminating zero, as chunk names are
    // stored.
    Riff& text(const char* four) {
        bytes.insert(bytes.end(), four, four + 4);
        return *this;
    }
    Riff& u16(uint32_t v) { return le(v, 2); }
    Riff& u32(uint32_t v) { return le(v, 4); }
    Riff& u64(uint64_t v) { return le(v, 8); }
    Riff& raw(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    // Lowest byte first, whatever the byte order of the machine: 6180 is 0x1824, so u32 appends 24
    // 18 00 00 in hex.
    Riff& le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
};

// Uses a fresh stream on each call, so a test can change the frame count and ask again. The bytes
// are copied out before the stream is let go, and the wave is left without a stream.
std::vector<uint8_t> headerOf(WaveFile& wave) {
    auto* stream = new host::HostMemoryStream;
    wave.setStream(stream);
    EXPECT_TRUE(wave.writeHeader());
    std::vector<uint8_t> bytes = stream->bytes();
    wave.setStream(nullptr);
    stream->dropReference();
    return bytes;
}

// Takes `room` bytes, then fails every write.
class FullStream : public FObject, public IHostByteStream {
public:
    // A room smaller than the header makes the write fail partway through it.
    explicit FullStream(int32_t room) : room_(room) {}
    KORVANDEL_FOBJECT_REFERENCES
    tresult findInterface(const TUID& iid, void** obj) override { return FObject::findInterface(iid, obj); }
    tresult read(void*, int32_t, int32_t* done) override { return *done = 0, ResultOk; }
    // A write that does not fit is taken in part and then refused: with room for 10, a write of 44
    // stores 10 in done, leaves no room and fails. The pointer done must not be null.
    tresult write(const void*, int32_t count, int32_t* done) override {
        *done = std::min(count, room_);
        room_ -= *done;
        return *done == count ? ResultOk : ResultFailed;
    }
    // Seeking succeeds without moving anything, so a failure the wave reports can only come from a
    // write.
    tresult seek(int64_t position, int32_t, int64_t* result) override { return *result = position, ResultOk; }
    tresult tell(int64_t* position) override { return *position = 0, ResultOk; }

private:
    int32_t room_;
};

}  // namespace

// Without setFormat the header describes 16-bit stereo at 44100 Hz: 4 bytes a frame give 176400
// bytes a second. With no data the RIFF size is 36, the 44 header bytes less the 8 of the RIFF
// name and size field.
TEST(WaveFile, DefaultHeader) {
    WaveFile wave(nullptr);
    const std::vector<uint8_t> expected = Riff()
                                              .text("RIFF")
                                              .u32(36)
                                              .text("WAVE")
                                              .text("fmt ")
                                              .u32(16)
                                              .u16(1)
                                              .u16(2)
                                              .u32(44100)
                                              .u32(176400)
                                              .u16(4)
                                              .u16(16)
                                              .text("data")
                                              .u32(0)
                                              .bytes;
    EXPECT_EQ(headerOf(wave), expected);
    EXPECT_EQ(wave.headerBytes(), 44);
}

// 1536 frames of 4 bytes are 6144 data bytes, and the RIFF size adds 36 to make 6180.
TEST(WaveFile, StereoSizes) {
    WaveFile wave(nullptr);
    wave.setFormat(2, 48000, 16);
    EXPECT_EQ(wave.format().byteRate, 192000u);
    EXPECT_EQ(wave.format().blockAlign, 4);
    wave.setFrameCount(1536);
    const std::vector<uint8_t> expected = Riff()
                                              .text("RIFF")
                                              .u32(6180)
                                              .text("WAVE")
                                              .text("fmt ")
                                              .u32(16)
                                              .u16(1)
                                              .u16(2)
                                              .u32(48000)
                                              .u32(192000)
                                              .u16(4)
                                              .u16(16)
                                              .text("data")
                                              .u32(6144)
                                              .bytes;
    EXPECT_EQ(headerOf(wave), expected);
}

// Six 16-bit channels make a 12-byte frame, so 10 frames are 120 data bytes and the byte rate is
// 576000. The fmt chunk grows from 16 to 40 bytes: a 2-byte extension length and the 22 bytes it
// announces, which are the valid bits (2), the channel mask (4) and the sub-format identifier
// (16). The header is then 68 bytes, and 60 of them count in the RIFF size.
TEST(WaveFile, ExtensibleHeaderForMoreThanTwoChannels) {
    WaveFile wave(nullptr);
    wave.setFormat(6, 48000, 16);
    wave.setFrameCount(10);
    EXPECT_EQ(wave.format().formatTag, 0xFFFE);
    EXPECT_EQ(wave.format().blockAlign, 12);
    // One bit for each of the six channels.
    EXPECT_EQ(wave.format().channelMask, 0x3Fu);
    const std::vector<uint8_t> expected =
        Riff()
            .text("RIFF")
            .u32(120 + 60)
            .text("WAVE")
            .text("fmt ")
            .u32(40)
            .u16(0xFFFE)
            .u16(6)
            .u32(48000)
            .u32(576000)
            .u16(12)
            .u16(16)
            .u16(22)
            .u16(16)
            .u32(0x3F)
            .raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            .text("data")
            .u32(120)
            .bytes;
    const std::vector<uint8_t> header = headerOf(wave);
    EXPECT_EQ(header, expected);
    EXPECT_EQ(header.size(), 68u);
    EXPECT_EQ(wave.headerBytes(), 68);
}

// The ds64 chunk takes 36 bytes, 8 for its name and size and 28 of content, which turns the
// 44-byte header into 80. The 32-bit size fields hold 0xFFFFFFFF to say that the true sizes are
// the 64-bit ones in ds64.
TEST(WaveFile, PastWhatRiffHoldsTheHeaderIsRf64WithTrueSizes) {
    WaveFile wave(nullptr);
    wave.setFormat(2, 48000, 16);
    const uint64_t frames = uint64_t(3) << 30, data = frames * 4;  // 12 GiB of samples
    wave.setFrameCount(int64_t(frames));
    const std::vector<uint8_t> expected = Riff()
                                              .text("RF64")
                                              .u32(0xFFFFFFFF)
                                              .text("WAVE")
                                              .text("ds64")
                                              .u32(28)
                                              .u64(80 - 8 + data)
                                              .u64(data)
                                              .u64(frames)
                                              .u32(0)
                                              .text("fmt ")
                                              .u32(16)
                                              .u16(1)
                                              .u16(2)
                                              .u32(48000)
                                              .u32(192000)
                                              .u16(4)
                                              .u16(16)
                                              .text("data")
                                              .u32(0xFFFFFFFF)
                                              .bytes;
    EXPECT_EQ(headerOf(wave), expected);
    EXPECT_EQ(wave.headerBytes(), 80);
    // The division gives 1073741814 frames, or 4294967256 data bytes, and a RIFF size of
    // 4294967292. One more frame would make that 4294967296, which no longer fits 32 bits. The
    // same wave also has to return from RF64 to the plain header here.
    wave.setFrameCount(int64_t((0xFFFFFFFFull - 36) / 4));  // the most a WAVE header holds
    EXPECT_EQ(headerOf(wave).size(), 44u);
}

TEST(WaveFile, RewriteKeepsThePositionAndReportsFailedWrites) {
    auto* stream = new host::HostMemoryStream;
    {
        // The inner scope ends the wave's life before the reference count is checked again, which
        // shows that its destructor gives the stream back.
        WaveFile wave(stream);
        // One reference belongs to the test, from new, and one to the wave.
        EXPECT_EQ(stream->referenceCount(), 2);
        wave.setFormat(2, 32000, 16);
        ASSERT_TRUE(wave.writeHeader());
        const std::vector<uint8_t> payload(4000, 0x11);
        // The samples go straight to the stream, as in an export, so the wave learns their number
        // only from setFrameCount.
        ASSERT_EQ(stream->write(payload.data(), 4000, nullptr), ResultOk);
        wave.setFrameCount(1000);
        ASSERT_TRUE(wave.rewriteHeader());
        int64_t at = 0;
        stream->tell(&at);
        // The 44 header bytes and 4000 of payload: the rewrite went back to the start and then
        // returned to the end, where further samples would follow.
        EXPECT_EQ(at, 4044);
        EXPECT_EQ(stream->bytes()[40], 0xA0);  // data size 4000 = 0x0FA0
        EXPECT_EQ(stream->bytes()[41], 0x0F);
        // The first payload byte is intact, so the new header has the same length as the old one.
        EXPECT_EQ(stream->bytes()[44], 0x11);
    }
    EXPECT_EQ(stream->referenceCount(), 1);
    stream->dropReference();

    // No room at all, room that ends inside the header, and room one byte short of the full 44.
    for (int32_t room : {0, 10, 43}) {
        auto* full = new FullStream(room);
        WaveFile wave(full);
        EXPECT_FALSE(wave.writeHeader()) << room;
        wave.setStream(nullptr);
        full->dropReference();
    }
    // Without a stream both calls must report failure instead of writing through a null pointer.
    WaveFile none(nullptr);
    EXPECT_FALSE(none.writeHeader());
    EXPECT_FALSE(none.rewriteHeader());
}

TEST(WaveFile, AnIndependentReaderTakesTheHeader) {
    ASSERT_TRUE(ossra::test::on_path("ffprobe")) << "ffprobe must be on PATH (scripts/setup installs it)";
    ossra::test::TempDir folder;
    const struct {
        int channels;
        uint32_t rate;
        const char* layout;
    } cases[] = {{6, 48000, "5.1"}, {2, 44100, "unknown"}, {1, 32000, "unknown"}};  // plain PCM names no layout
    for (const auto& c : cases) {
        const std::string path = folder.path("pcm" + std::to_string(c.channels) + ".wav");
        auto* stream = host::HostFileStream::open(path.c_str(), host::HostFileStream::CreateNew);
        ASSERT_NE(stream, nullptr);
        const int frames = 4800;
        {
            WaveFile wave(stream);
            wave.setFormat(c.channels, c.rate, 16);
            ASSERT_TRUE(wave.writeHeader());  // provisional, then the samples, then the final header
            std::vector<uint8_t> pcm;
            for (int t = 0; t < frames; ++t)
                for (int ch = 0; ch < c.channels; ++ch) {
                    // Each channel carries a different multiple of the base frequency, and the
                    // amplitude of 8000 stays well inside 16 bits.
                    const auto v = int16_t(8000 * std::sin(0.05 * t * (ch + 1)));
                    // WAVE samples are little-endian, so the low byte goes first.
                    pcm.push_back(uint8_t(v));
                    pcm.push_back(uint8_t(uint16_t(v) >> 8));
                }
            ASSERT_EQ(stream->write(pcm.data(), int32_t(pcm.size()), nullptr), ResultOk);
            wave.setFrameCount(frames);
            ASSERT_TRUE(wave.rewriteHeader());
        }
        // The wave is gone by now; the file is closed before ffprobe opens it by path.
        ASSERT_TRUE(stream->close());
        stream->dropReference();

        const std::string command = "ffprobe -v error -show_entries "
                                    "stream=codec_name,channels,sample_rate,channel_layout,duration_ts -of csv=p=0 " +
                                    ossra::test::quoted(path);
        int status = 0;
        const std::string line = ossra::test::run_command(command, &status);
        ASSERT_EQ(status, 0) << command;
        // For the first case the line reads pcm_s16le,48000,6,5.1,4800, the last number being the
        // frame count.
        EXPECT_EQ(line, "pcm_s16le," + std::to_string(c.rate) + "," + std::to_string(c.channels) + "," + c.layout +
                            "," + std::to_string(frames) + "\n");
    }
}

namespace {

// A byte stream of any length that keeps only the pages holding something other than zeros, as a sparse file
// does: a file of gigabytes without the gigabytes.
class SparseStream : public FObject, public IHostByteStream {
public:
    static constexpr int64_t kPage = 1 << 16;

    KORVANDEL_FOBJECT_REFERENCES
    tresult findInterface(const TUID& iid, void** obj) override { return FObject::findInterface(iid, obj); }
    tresult read(void* buffer, int32_t count, int32_t* done) override {
        // Clamping gives 0 when the position is at or past the end. A short read still answers
        // ResultOk, so the caller has to look at done.
        const int64_t n = std::clamp<int64_t>(size_ - position_, 0, count);
        for (int64_t i = 0; i < n;) {
            const int64_t page = (position_ + i) / kPage, at = (position_ + i) % kPage;
            // A run stops at the page border: 10 bytes from position 65530 are 6 from page 0 and
            // then 4 from page 1.
            const int64_t run = std::min(n - i, kPage - at);
            const auto found = pages_.find(page);
            // A page that was not stored stands for zeros.
            if (found == pages_.end())
                std::memset(static_cast<uint8_t*>(buffer) + i, 0, size_t(run));
            else
                std::memcpy(static_cast<uint8_t*>(buffer) + i, found->second.data() + at, size_t(run));
            i += run;
        }
        position_ += n;
        if (done) *done = int32_t(n);
        return ResultOk;
    }
    tresult write(const void* buffer, int32_t count, int32_t* done) override {
        static const std::vector<uint8_t> zeros(kPage, 0);
        for (int64_t i = 0; i < count;) {
            const int64_t page = (position_ + i) / kPage, at = (position_ + i) % kPage;
            const int64_t run = std::min(count - i, kPage - at);
            const uint8_t* from = static_cast<const uint8_t*>(buffer) + i;
            auto found = pages_.find(page);
            // Zeros going to an absent page create nothing, which keeps memory small even when
            // gigabytes of them are moved.
            if (found == pages_.end() && std::memcmp(from, zeros.data(), size_t(run)) != 0)
                found = pages_.emplace(page, std::vector<uint8_t>(kPage, 0)).first;
            // A page that exists takes zeros as well, or older bytes would show through where they
            // were overwritten.
            if (found != pages_.end()) std::memcpy(found->second.data() + at, from, size_t(run));
            i += run;
        }
        position_ += count;
        // The size follows the position and not the stored pages, so written zeros and gaps left
        // by a seek count towards the length.
        size_ = std::max(size_, position_);
        if (done) *done = count;
        return ResultOk;
    }
    tresult seek(int64_t position, int32_t mode, int64_t* result) override {
        position_ = mode == SeekFromEnd ? size_ + position : mode == SeekFromCurrent ? position_ + position : position;
        if (result) *result = position_;
        return ResultOk;
    }
    tresult tell(int64_t* position) override { return *position = position_, ResultOk; }

    int64_t size() const { return size_; }
    // The same as a sparse file.
    void save(const std::string& path) const {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        for (const auto& [page, bytes] : pages_)
            ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(page * kPage)), ssize_t(bytes.size()));
        // Pages are written whole, so the last one may reach past the end and is cut here; if the
        // tail was zeros and has no page, the file is extended to its full length instead.
        ASSERT_EQ(::ftruncate(fd, off_t(size_)), 0);
        ::close(fd);
    }

private:
    std::map<int64_t, std::vector<uint8_t>> pages_;
    int64_t position_ = 0, size_ = 0;
};

// The end of an export past 4 GiB (about six hours of bursts): the final header is RF64, the data moved behind
// it unchanged, the stream at the data's end; an independent reader (libsndfile) and ffprobe take it.
TEST(WaveFile, ARewritePastWhatRiffHoldsMovesTheDataBehindTheRf64Header) {
    auto* stream = new SparseStream;
    // The data comes to 4295016676 bytes, which is 49380 more than 32 bits can count.
    const uint64_t frames = (uint64_t(1) << 30) + 12345, data = frames * 4;  // just over 4 GiB
    const std::vector<uint8_t> first = {1, 2, 3, 4, 5, 6, 7, 8}, last = {9, 10, 11, 12};
    {
        WaveFile wave(stream);
        wave.setFormat(2, 48000, 16);
        ASSERT_TRUE(wave.writeHeader());
        ASSERT_EQ(stream->write(first.data(), int32_t(first.size()), nullptr), ResultOk);
        // Jumps over the middle so that the last 4 bytes end exactly at the data's end; the gap
        // reads back as zeros.
        ASSERT_EQ(stream->seek(int64_t(44 + data - last.size()), IHostByteStream::SeekFromStart, nullptr), ResultOk);
        ASSERT_EQ(stream->write(last.data(), int32_t(last.size()), nullptr), ResultOk);
        wave.setFrameCount(int64_t(frames));
        ASSERT_TRUE(wave.rewriteHeader());
        int64_t at = 0;
        stream->tell(&at);
        // The data starts 36 bytes later than before, at 80 instead of 44, and the stream must
        // stand behind its moved end.
        EXPECT_EQ(at, int64_t(80 + data));
    }
    EXPECT_EQ(stream->size(), int64_t(80 + data));
    // Moves the stream's position, so it is used only after the position has been checked.
    auto bytesAt = [&](int64_t at, size_t n) {
        std::vector<uint8_t> bytes(n);
        stream->seek(at, IHostByteStream::SeekFromStart, nullptr);
        stream->read(bytes.data(), int32_t(n), nullptr);
        return bytes;
    };
    EXPECT_EQ(bytesAt(0, 4), std::vector<uint8_t>({'R', 'F', '6', '4'}));
    // Both ends of the data are compared, since a move that overwrote bytes before copying them,
    // or stopped early, could leave the other end right.
    EXPECT_EQ(bytesAt(80, first.size()), first);
    EXPECT_EQ(bytesAt(int64_t(80 + data - last.size()), last.size()), last);

    ossra::test::TempDir folder;
    const std::string path = folder.path("long.wav");
    stream->save(path);
    stream->dropReference();
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_RF64);
    EXPECT_EQ(info.frames, sf_count_t(frames));
    int16_t samples[4] = {};
    EXPECT_EQ(sf_readf_short(f, samples, 2), 2);
    // Two stereo frames are the 8 bytes of first: bytes 1 and 2 read little-endian give 0x0201,
    // and 7 and 8 give 0x0807.
    EXPECT_EQ(samples[0], 0x0201);
    EXPECT_EQ(samples[3], 0x0807);
    sf_close(f);
    const std::string duration = ossra::test::run_command(
        "ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 " + ossra::test::quoted(path));
    EXPECT_EQ(duration, std::to_string(frames) + "\n");
}

}  // namespace

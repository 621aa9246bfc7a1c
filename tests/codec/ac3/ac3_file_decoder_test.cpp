// The AC-3 file decoder with the real decoder plug-in, on streams of an independent encoder (ffmpeg, a black
// box): the attributes it publishes, requests of any size, damaged streams that keep their length, clean
// ends, seeking; and against the logging test plug-in, a decoder that refuses frames or its arrangement.
#include "codec/ac3/ac3_decoder_process_plug.h"
#include "codec/ac3/ac3_file_decoder.h"
#include "codec/ac3/ac3_file_handler.h"
#include "codec/base/interface_ids.h"
#include "codec/base/ref.h"
#include "host/host_attribute_list.h"
#include "host/host_creator.h"
#include "host/host_memory_stream.h"
#include "test_module.h"
#include "tests/support/oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Korvandel;
using Korvandel::Ref;
using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;

namespace {

constexpr const char* kDecoder = "ZelvorOssraDigitalDecoder";
constexpr int32_t kFrame = 1536;

// A stream of ffmpeg's AC-3 encoder: a tone of its own and faint noise in each channel.
Bytes ffmpegStream(const std::string& layout, int channels, int rate, int kbps, double seconds) {
    std::string exprs;
    for (int c = 0; c < channels; ++c)
        exprs += (c ? "|" : "") + std::string("0.3*sin(2*PI*") + std::to_string(300 + 450 * c) + "*t)+0.01*(random(" +
                 std::to_string(c) + ")-0.5)";
    ossra::test::TempDir dir;
    const std::string out = dir.path("stream.ac3");
    int status = 0;
    ossra::test::run_command("ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i " +
                                 ossra::test::quoted("aevalsrc=" + exprs + ":s=" + std::to_string(rate) +
                                                     ":d=" + std::to_string(seconds) + ":c=" + layout) +
                                 " -c:a ac3 -b:a " + std::to_string(kbps) + "k " + ossra::test::quoted(out),
                             &status);
    EXPECT_EQ(status, 0) << "ffmpeg must be on PATH (scripts/setup installs it)";
    return ossra::test::read_file(out);
}

// 10 log10 of signal over error power between two interleaved runs, one channel, sample frames [from, to).
double snrDb(const Samples& reference, const Samples& test, int channels, int channel, size_t from, size_t to) {
    double signal = 0, error = 0;
    for (size_t t = from; t < to; ++t) {
        const double r = reference[t * size_t(channels) + size_t(channel)];
        const double d = test[t * size_t(channels) + size_t(channel)] - r;
        signal += r * r;
        error += d * d;
    }
    return 10 * std::log10(signal / std::max(error, 1e-9));
}

bool silent(const Samples& s, size_t from, size_t to) {
    return std::all_of(s.begin() + ptrdiff_t(from), s.begin() + ptrdiff_t(to), [](int16_t x) { return x == 0; });
}

// A 16-byte time-stamp header: the 01 10 mark, a BCD time code and a sample offset of 0.
Bytes timeStamp() {
    return {0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

// A decoder opened on a stream of bytes, with what it published.
struct Opened {
    Ref<AC3FileDecoder> decoder;
    Ref<host::HostMemoryStream> stream;
    Ref<host::HostAttributeList> attributes;
    tresult result;
};

Opened openOn(Ref<AC3FileDecoder> decoder, const Bytes& bytes) {
    Opened o{std::move(decoder), Ref<host::HostMemoryStream>(new host::HostMemoryStream(bytes)),
             Ref<host::HostAttributeList>(new host::HostAttributeList), ResultFalse};
    o.result = o.decoder->openInput(o.stream.get(), o.attributes.get());
    return o;
}

// Made once for all tests.
const Bytes& surroundStream() {
    static const Bytes stream = ffmpegStream("5.1", 6, 48000, 448, 2.0);  // 1792-byte frames
    return stream;
}
constexpr int32_t kSurroundFrameBytes = 1792;

const Bytes& stereoStream() {
    static const Bytes stream = ffmpegStream("stereo", 2, 44100, 192, 1.0);
    return stream;
}

class Decoding : public testing::Test {
protected:
    Decoding() {
        module.addBundle(std::string(TEST_BUNDLE_DIR) + "/AC3FileCodec.bundle/Contents/Resources/" + kDecoder + ".hyx",
                         kDecoder);
    }

    Opened open(const Bytes& bytes) {
        AC3DecoderProcessPlug* process = AC3DecoderProcessPlug::create();
        EXPECT_NE(process, nullptr);
        return openOn(Ref<AC3FileDecoder>(new AC3FileDecoder(process)), bytes);
    }

    // Every sample of the stream, taken in requests of `request` sample frames.
    Samples decodeAll(const Bytes& bytes, int32_t request = 4096) {
        Opened o = open(bytes);
        EXPECT_EQ(o.result, ResultOk);
        const AttributeValue* channelCount = o.attributes->find("AudioChannels");
        const int64_t channels = channelCount ? channelCount->integer() : 1;
        Samples all, block(size_t(request) * size_t(channels));
        for (int32_t n; (n = o.decoder->readSamples(block.data(), request)) > 0;)
            all.insert(all.end(), block.begin(), block.begin() + ptrdiff_t(n * channels));
        EXPECT_EQ(o.decoder->readSamples(block.data(), request), 0);  // the end stays the end
        EXPECT_EQ(o.decoder->closeInput(), ResultOk);
        return all;
    }

    // How far two undamaged decodes of the surround stream differ when their dither does not run in step:
    // the stream decoded from its second frame on against the whole decode, from the third frame on. Per
    // full-bandwidth channel, the lowest.
    double ditherSnrDb() {
        const Samples clean = decodeAll(surround);
        const Samples late = decodeAll(Bytes(surround.begin() + kSurroundFrameBytes, surround.end()));
        const Samples shifted(clean.begin() + kFrame * 6, clean.end());
        double lowest = 1e9;
        for (int c = 0; c < 5; ++c) lowest = std::min(lowest, snrDb(shifted, late, 6, c, kFrame, late.size() / 6));
        return lowest;
    }

    const Bytes& surround = surroundStream();
    const Bytes& stereo = stereoStream();
    TestModule module;
};

TEST(ChannelMap, DecoderOutputsTakeTheirInterleavedPositions) {
    // Decoder output j (coded order, the LFE last) to its interleaved position (L, R, C, LFE, surrounds), by
    // acmod, without and with the LFE; -1 past the stream's channels.
    const int8_t expected[8][2][6] = {
        {{0, 1, -1, -1, -1, -1}, {0, 1, 2, -1, -1, -1}},    // 1+1
        {{0, -1, -1, -1, -1, -1}, {0, 1, -1, -1, -1, -1}},  // 1/0
        {{0, 1, -1, -1, -1, -1}, {0, 1, 2, -1, -1, -1}},    // 2/0
        {{0, 2, 1, -1, -1, -1}, {0, 2, 1, 3, -1, -1}},      // 3/0
        {{0, 1, 2, -1, -1, -1}, {0, 1, 3, 2, -1, -1}},      // 2/1
        {{0, 2, 1, 3, -1, -1}, {0, 2, 1, 4, 3, -1}},        // 3/1
        {{0, 1, 2, 3, -1, -1}, {0, 1, 3, 4, 2, -1}},        // 2/2
        {{0, 2, 1, 3, 4, -1}, {0, 2, 1, 4, 5, 3}},          // 3/2
    };
    for (int acmod = 0; acmod < 8; ++acmod) {
        for (int lfe = 0; lfe < 2; ++lfe) {
            for (int j = 0; j < 6; ++j) {
                EXPECT_EQ(AC3FileDecoder::channelPosition(acmod, lfe, j), expected[acmod][lfe][j])
                    << "acmod " << acmod << " lfe " << lfe << " output " << j;
            }
        }
    }
    EXPECT_EQ(AC3FileDecoder::channelPosition(8, false, 0), -1);
    EXPECT_EQ(AC3FileDecoder::channelPosition(7, true, 6), -1);
}

TEST_F(Decoding, PublishesTheStreamsAttributes) {
    ASSERT_EQ(surround.size() % kSurroundFrameBytes, 0u);
    const int64_t frames = int64_t(surround.size() / kSurroundFrameBytes);
    const Opened o = open(surround);
    ASSERT_EQ(o.result, ResultOk);
    int64_t position = -1;
    o.stream->tell(&position);
    EXPECT_EQ(position, 0);

    const struct {
        const char* key;
        AttributeValue value;
    } expected[] = {
        {"AudioOriginTime", AttributeValue::ofFloat(0)},
        {"AudioBitRate", AttributeValue::ofFloat(448000)},
        {"AudioChannels", AttributeValue::ofInteger(6)},
        {"AudioSampleRate", AttributeValue::ofFloat(48000)},
        {"AudioSampleFormat", AttributeValue::ofInteger(1)},
        {"AudioFrameFormat", AttributeValue::ofInteger(0)},
        {"AudioFrameSize", AttributeValue::ofInteger(12)},
        {"AudioSampleSize", AttributeValue::ofInteger(16)},
        {"AudioByteOrder", AttributeValue::ofInteger(1)},
        {"MediaFrameCount", AttributeValue::ofInteger(frames * kFrame)},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const AttributeValue* value = o.attributes->find(e.key);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->flags() & ~AttributeValue::Owned, e.value.flags());
        EXPECT_EQ(value->integer(), e.value.integer());
        EXPECT_EQ(value->real(), e.value.real());
    }
    const AttributeValue* info = o.attributes->find("AudioInfo");
    ASSERT_TRUE(info && info->text());
    const std::string text = info->text();
    EXPECT_NE(text.find("Frame Size:  1792 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("Audio Coding Mode: 3/2 (L, C, R, SL, SR) LFE"), std::string::npos) << text;
    EXPECT_NE(text.find("Data Rate: 448 kbps"), std::string::npos) << text;
    EXPECT_EQ(o.attributes->size(), std::size(expected) + 1);
}

TEST_F(Decoding, FrameCountOfTheAudioWithoutTimeStampHeaders) {
    const Bytes frame(surround.begin(), surround.begin() + kSurroundFrameBytes);
    Bytes plain, stamped;
    for (int i = 0; i < 1000; ++i) {
        plain.insert(plain.end(), frame.begin(), frame.end());
        const Bytes header = timeStamp();
        stamped.insert(stamped.end(), header.begin(), header.end());
        stamped.insert(stamped.end(), frame.begin(), frame.end());
    }
    const Bytes truncated(plain.begin(), plain.end() - 100);
    const struct {
        const char* name;
        const Bytes& bytes;
        int64_t count;
    } rows[] = {
        {"1000 frames of 1792 bytes at 48 kHz and 448 kbit/s", plain, 1536000},
        {"the same behind time-stamp headers", stamped, 1536000},
        {"the last frame cut short", truncated, 999 * kFrame},
        // Frames of two lengths, the longer one carrying a padding word now and then.
        {"44.1 kHz, 192 kbit/s", stereo, int64_t(decodeAll(stereo).size() / 2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Opened o = open(row.bytes);
        ASSERT_EQ(o.result, ResultOk);
        EXPECT_EQ(o.attributes->find("MediaFrameCount")->integer(), row.count);
    }
}

TEST_F(Decoding, RefusesWhatDoesNotBeginWithAWholeFrame) {
    Bytes wave = {'R', 'I', 'F', 'F', 0x24, 0x18, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    wave.insert(wave.end(), surround.begin(), surround.begin() + 6144);  // AC-3 further in is still not a file
    Bytes garbage(5000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
    const struct {
        const char* name;
        Bytes bytes;
        tresult probe;
    } rows[] = {
        {"empty", {}, ResultFalse},
        {"a WAVE file", wave, ResultFalse},
        {"garbage", garbage, ResultFalse},
        {"half a frame", Bytes(surround.begin(), surround.begin() + 900), ResultOk},  // the header is there
        {"a sync word alone", {0x0B, 0x77}, ResultFalse},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Opened o = open(row.bytes);
        EXPECT_EQ(o.result, ResultFalse);
        EXPECT_EQ(o.attributes->size(), 0u);  // nothing published
        EXPECT_EQ(o.decoder->probeInput(row.bytes.data(), int32_t(row.bytes.size())), row.probe);
        int16_t pcm[12];
        EXPECT_EQ(o.decoder->readSamples(pcm, 1), -1);
        EXPECT_EQ(o.decoder->seekInput(0), -1);
    }
}

TEST_F(Decoding, RequestsOfAnySizeGiveTheSameSamples) {
    const Samples whole = decodeAll(stereo, 100000);
    ASSERT_EQ(whole.size() % (2 * kFrame), 0u);
    EXPECT_GE(whole.size() / 2, 44100u);
    for (int32_t request : {1, 100, 1536, 4096}) EXPECT_EQ(decodeAll(stereo, request), whole) << request;

    // A request for 100 sample frames delivers 100; the rest of the frame waits for the next.
    const Opened o = open(stereo);
    ASSERT_EQ(o.result, ResultOk);
    AC3FileDecoder* decoder = o.decoder.get();
    Samples pcm(2 * 2000);
    EXPECT_EQ(decoder->readSamples(pcm.data(), 100), 100);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.begin() + 200, whole.begin()));
    EXPECT_EQ(decoder->readSamples(pcm.data(), 2000), 2000);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), whole.begin() + 200));
    EXPECT_EQ(decoder->closeInput(), ResultOk);
    EXPECT_EQ(decoder->readSamples(pcm.data(), 100), -1);  // closed
}

TEST_F(Decoding, ByteSwappedOrTimeStampedFramesDecodeAlike) {
    const Samples plain = decodeAll(surround);
    Bytes swapped = surround, stamped;
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    for (size_t at = 0; at < surround.size(); at += kSurroundFrameBytes) {
        const Bytes header = timeStamp();
        stamped.insert(stamped.end(), header.begin(), header.end());
        stamped.insert(stamped.end(), surround.begin() + ptrdiff_t(at),
                       surround.begin() + ptrdiff_t(at + kSurroundFrameBytes));
    }
    EXPECT_EQ(decodeAll(swapped), plain);
    EXPECT_EQ(decodeAll(stamped), plain);
}

// Frames [first, last) of two decodes of 6 channels agree within the dither of two decodes not in step.
void expectFramesMatch(const Samples& clean, const Samples& out, size_t first, size_t last, double dither) {
    if (first >= last) return;
    for (int c = 0; c < 5; ++c)
        EXPECT_GT(snrDb(clean, out, 6, c, first * kFrame, last * kFrame), dither - 3)
            << "channel " << c << " from frame " << first;
}

// Damage inside the stream, of any length: the length stays true, the frames the damage reaches are silent, the
// frames before it are the undamaged ones exactly, and from the second frame after it on the output is the
// undamaged one within the two decodes' different dither.
TEST_F(Decoding, DamageOfAnyLengthKeepsTheLengthAndTheFramesAfterIt) {
    const Samples clean = decodeAll(surround);
    const size_t frames = surround.size() / kSurroundFrameBytes;
    ASSERT_EQ(clean.size(), frames * kFrame * 6);
    const double dither = ditherSnrDb();
    RecordProperty("dither_snr_db", std::to_string(dither));
    constexpr size_t S = kSurroundFrameBytes;
    enum Kind { Zeros, Garbage, Value };
    const struct {
        const char* name;
        size_t at, length;  // bytes overwritten
        Kind kind;
        uint8_t value;  // for Value
    } rows[] = {
        {"a byte of audio data", 20 * S + 1000, 1, Value, 0x5A},
        {"the sync word", 20 * S, 2, Value, 0x00},
        {"the frame size code: 128 bytes", 20 * S + 4, 1, Value, 0x02},
        {"the sample rate code: reserved", 20 * S + 4, 1, Value, 0xC0},
        {"the sample rate code: 44.1 kHz", 20 * S + 4, 1, Value, 0x5C},
        {"3 zeros in a header", 11 * S + 2, 3, Zeros, 0},
        {"3 bytes of garbage at a frame's end", 12 * S - 3, 3, Garbage, 0},
        {"100 zeros across two frames", 15 * S - 50, 100, Zeros, 0},
        {"a frame of garbage, off the frame grid", 9 * S + 700, S, Garbage, 0},
        {"a frame of zeros on the grid", 9 * S, S, Zeros, 0},
        {"three and a half frames of zeros", 30 * S + 900, 3 * S + 896, Zeros, 0},
        {"ten frames of garbage", 25 * S + 11, 10 * S, Garbage, 0},
        {"the first frame after the first", S + 17, 2 * S, Garbage, 0},
        {"right up to the last frame", 40 * S, (frames - 41) * S, Zeros, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes damaged = surround;
        for (size_t i = 0; i < row.length; ++i)
            damaged[row.at + i] = row.kind == Zeros   ? 0
                                  : row.kind == Value ? row.value
                                                      : uint8_t((i * 2654435761u) >> 11);
        const Samples out = decodeAll(damaged);
        ASSERT_EQ(out.size(), clean.size());
        const size_t hit = row.at / S, after = (row.at + row.length + S - 1) / S;  // frames hit: [hit, after)
        EXPECT_TRUE(std::equal(clean.begin(), clean.begin() + ptrdiff_t(hit * kFrame * 6), out.begin()));
        EXPECT_TRUE(silent(out, hit * kFrame * 6, after * kFrame * 6));
        expectFramesMatch(clean, out, after + 1, frames, dither);
    }
}

// Two streams of one layout one after the other, and their decodes.
struct Joined {
    Bytes bytes;
    size_t split = 0;  // where the second begins
};
Joined join(const Bytes& first, const Bytes& second) {
    Joined j{first, first.size()};
    j.bytes.insert(j.bytes.end(), second.begin(), second.end());
    return j;
}

TEST_F(Decoding, ADataRateChangeWithDamageAtTheChangeKeepsTheLength) {
    static const Bytes low = ffmpegStream("5.1", 6, 48000, 192, 1.0);  // 768-byte frames
    const Joined joined = join(surround, low);
    const Samples clean = decodeAll(joined.bytes);
    const size_t highFrames = surround.size() / kSurroundFrameBytes, frames = highFrames + low.size() / 768;
    ASSERT_EQ(clean.size(), frames * kFrame * 6);
    const double dither = ditherSnrDb();
    const size_t s = joined.split;
    const struct {
        const char* name;
        size_t at, length;
        size_t hit, after;  // frames silent
    } rows[] = {
        {"the audio of the first low-rate frame", s + 300, 50, highFrames, highFrames + 1},
        {"the sync word of the first low-rate frame", s, 2, highFrames, highFrames + 1},
        {"the sync word of the last high-rate frame", s - kSurroundFrameBytes, 2, highFrames - 1, highFrames},
        {"the last high-rate frame and the first low-rate one", s - 1000, 1400, highFrames - 1, highFrames + 1},
        {"a high-rate and two low-rate frames", s - kSurroundFrameBytes, kSurroundFrameBytes + 2 * 768, highFrames - 1,
         highFrames + 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes damaged = joined.bytes;
        std::fill_n(damaged.begin() + ptrdiff_t(row.at), row.length, 0);
        const Samples out = decodeAll(damaged);
        ASSERT_EQ(out.size(), clean.size());
        EXPECT_TRUE(std::equal(clean.begin(), clean.begin() + ptrdiff_t(row.hit * kFrame * 6), out.begin()));
        EXPECT_TRUE(silent(out, row.hit * kFrame * 6, row.after * kFrame * 6));
        expectFramesMatch(clean, out, row.after + 1, frames, dither);
    }
}

// One output holds one sample rate: the stream ends where another begins, the audio before it whole, and the
// stream is left at the first frame of the new rate for the host to say so.
TEST_F(Decoding, ASampleRateChangeEndsTheStreamThere) {
    static const Bytes other = ffmpegStream("5.1", 6, 44100, 448, 0.5);
    const Samples first = decodeAll(surround);
    for (const size_t damage : {size_t(0), size_t(3 * kSurroundFrameBytes)}) {
        SCOPED_TRACE(damage ? "behind damage" : "clean");
        Joined joined = join(surround, other);
        // Damage right before the change: the search that follows it finds the new rate.
        std::fill_n(joined.bytes.begin() + ptrdiff_t(joined.split - damage), damage, 0x33);
        Opened o = open(joined.bytes);
        ASSERT_EQ(o.result, ResultOk);
        Samples all, block(6 * 4096);
        for (int32_t n; (n = o.decoder->readSamples(block.data(), 4096)) > 0;)
            all.insert(all.end(), block.begin(), block.begin() + n * 6);
        EXPECT_EQ(o.decoder->readSamples(block.data(), 4096), 0);
        ASSERT_EQ(all.size(), first.size());
        const size_t good = first.size() / (kFrame * 6) - damage / kSurroundFrameBytes;
        EXPECT_TRUE(std::equal(first.begin(), first.begin() + ptrdiff_t(good * kFrame * 6), all.begin()));
        EXPECT_TRUE(silent(all, good * kFrame * 6, all.size()));
        int64_t position = -1;
        o.stream->tell(&position);
        EXPECT_EQ(position, int64_t(joined.split));
        EXPECT_EQ(o.decoder->closeInput(), ResultOk);
    }
}

TEST_F(Decoding, CleanEnds) {
    const Samples clean = decodeAll(surround);
    const size_t frames = surround.size() / kSurroundFrameBytes;
    const size_t frameSamples = kFrame * 6;
    Bytes cut(surround.begin(), surround.end() - 700);
    Bytes trailing = surround;
    trailing.insert(trailing.end(), 100, 0xAA);
    Bytes trailingFrames = surround;
    trailingFrames.insert(trailingFrames.end(), 5 * kSurroundFrameBytes, 0);
    const struct {
        const char* name;
        const Bytes& bytes;
        size_t frames;
    } rows[] = {
        {"the last frame cut short", cut, frames - 1},
        {"garbage behind the last frame", trailing, frames},
        {"zeros longer than a frame behind the last frame", trailingFrames, frames},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Samples out = decodeAll(row.bytes);
        ASSERT_EQ(out.size(), row.frames * frameSamples);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), clean.begin()));
    }
}

TEST_F(Decoding, SeeksToTheFrameAskedFor) {
    const Samples clean = decodeAll(surround);
    const int64_t total = int64_t(clean.size() / 6);
    const double dither = ditherSnrDb();
    const Opened o = open(surround);
    ASSERT_EQ(o.result, ResultOk);
    AC3FileDecoder* decoder = o.decoder.get();
    Samples pcm(6 * 4000);
    ASSERT_EQ(decoder->readSamples(pcm.data(), 4000), 4000);

    // Back to the start: exactly a fresh decode.
    EXPECT_EQ(decoder->seekInput(0), 0);
    ASSERT_EQ(decoder->readSamples(pcm.data(), 4000), 4000);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), clean.begin()));

    // Into a frame: its samples from there on, within the dither of a decoder started afresh.
    for (int64_t position : {int64_t(kFrame), int64_t(7 * kFrame + 700), total - 1000}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(decoder->seekInput(position), position);
        const int32_t n = int32_t(std::min<int64_t>(4000, total - position));
        ASSERT_EQ(decoder->readSamples(pcm.data(), 4000), n);
        const Samples expected(clean.begin() + ptrdiff_t(position * 6), clean.begin() + ptrdiff_t((position + n) * 6));
        for (int c = 0; c < 5; ++c) EXPECT_GT(snrDb(expected, pcm, 6, c, 0, size_t(n)), dither - 3) << c;
    }

    // Nowhere to go: nothing changes.
    EXPECT_EQ(decoder->seekInput(kFrame), kFrame);
    ASSERT_EQ(decoder->readSamples(pcm.data(), 100), 100);
    EXPECT_EQ(decoder->seekInput(total + kFrame), -1);
    EXPECT_EQ(decoder->seekInput(-1), -1);
    ASSERT_EQ(decoder->readSamples(pcm.data(), 100), 100);
    const Samples expected(clean.begin() + (kFrame + 100) * 6, clean.begin() + (kFrame + 200) * 6);
    for (int c = 0; c < 5; ++c) EXPECT_GT(snrDb(expected, pcm, 6, c, 0, 100), dither - 3) << c;
    EXPECT_EQ(decoder->closeInput(), ResultOk);
}

TEST_F(Decoding, TheHandlerMakesDecodersOnceAttached) {
    Ref<AC3FileHandler> handler(new AC3FileHandler);
    EXPECT_EQ(handler->makeDecoder(), nullptr);
    Ref<host::HostCreator> creator(new host::HostCreator);
    handler->attachHost(creator->unknown());
    Ref<IAudioDecoder> first(handler->makeDecoder()), second(handler->makeDecoder());
    ASSERT_TRUE(first && second);
    void* found = nullptr;
    EXPECT_EQ(first->findInterface(iid::IAudioDecoder, &found), ResultOk);
    static_cast<IAudioDecoder*>(found)->dropReference();
    handler->detachHost();
}

// The logging plug-in as the decoder: whatever it refuses, the import goes on or fails plainly.
class RefusingDecoder : public testing::Test {
protected:
    RefusingDecoder() {
        module.addPlugin(kDecoder);
        decoder = Ref<AC3FileDecoder>(new AC3FileDecoder(AC3DecoderProcessPlug::create()));
        control = module.control(kDecoder);
        control->floatOutputs = 6;  // a decoder of silence
        control->floatSamples = control->processedOutput = kFrame;
    }
    TestModule module;
    Ref<AC3FileDecoder> decoder;
    logging_effect::Control* control = nullptr;
};

TEST_F(RefusingDecoder, AStreamOfWhichNoFrameDecodesFails) {
    control->processAnswer = 0;
    const Opened o = openOn(std::move(decoder), surroundStream());
    ASSERT_EQ(o.result, ResultOk);
    Samples pcm(6 * 4096, 7);
    EXPECT_EQ(o.decoder->readSamples(pcm.data(), 4096), -1);  // no silence as long as the stream
    EXPECT_EQ(control->outputChannels, 6);
    EXPECT_EQ(o.decoder->readSamples(pcm.data(), 4096), -1);
}

TEST_F(RefusingDecoder, RefusedArrangementFailsTheRead) {
    control->arrangementAnswer = 0;
    const Opened o = openOn(std::move(decoder), surroundStream());
    ASSERT_EQ(o.result, ResultOk);
    Samples pcm(6 * 100);
    EXPECT_EQ(o.decoder->readSamples(pcm.data(), 100), -1);
    control->arrangementAnswer = 1;  // asked again by the next read
    EXPECT_EQ(o.decoder->readSamples(pcm.data(), 100), 100);
    EXPECT_EQ(o.decoder->closeInput(), ResultOk);
}

}  // namespace

// Whole-stream decoding of engine-decode: either byte order, resynchronisation, damaged frames muted.
#include <gtest/gtest.h>

#include "audio_files.h"
#include "plugins/decoder/engine/tools/ac3_file_reader.h"

namespace ossra::dec::tools {
namespace {

const std::vector<uint8_t> kStream = ossra::test::read_file(std::string(DECODER_TEST_DATA) + "/ffmpeg_stereo_96k.ac3");

DecodedStream decode(const std::vector<uint8_t>& bytes) {
    DecodedStream out;
    std::string error;
    EXPECT_TRUE(decode_stream(bytes, out, error)) << error;
    return out;
}

TEST(Ac3FileReader, DecodesEitherByteOrder) {
    const DecodedStream plain = decode(kStream);
    EXPECT_EQ(plain.frames, 6);
    EXPECT_EQ(plain.bad_frames, 0);
    EXPECT_EQ(plain.sample_rate, 48000);
    EXPECT_EQ(plain.slots[0].size(), 6u * 1536);

    std::vector<uint8_t> swapped = kStream;
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    const DecodedStream other = decode(swapped);
    EXPECT_EQ(other.frames, 6);
    EXPECT_EQ(other.slots[0], plain.slots[0]);
    EXPECT_EQ(other.slots[2], plain.slots[2]);
}

TEST(Ac3FileReader, SkipsJunkAndMutesDamagedFrames) {
    // Junk before the stream, ending in what reads as a byte-swapped sync word.
    const std::vector<uint8_t> junk = {0x00, 0x0B, 0x12, 0x77};
    std::vector<uint8_t> bytes = kStream;
    bytes.insert(bytes.begin(), junk.begin(), junk.end());
    bytes[4 + 384 + 100] ^= 0x40;  // inside the second frame's first five-eighths
    const DecodedStream out = decode(bytes);
    EXPECT_EQ(out.frames, 5);
    EXPECT_EQ(out.bad_frames, 1);
    EXPECT_EQ(out.slots[0].size(), 6u * 1536);  // the damaged frame keeps its place, muted

    DecodedStream none;
    std::string error;
    EXPECT_FALSE(decode_stream(std::vector<uint8_t>(100, 0x55), none, error));
    EXPECT_FALSE(error.empty());
}

TEST(Ac3FileReader, WaveOrderOfTheLayouts) {
    EXPECT_EQ(wave_slots(7, 1), (std::vector<int>{0, 2, 1, 5, 3, 4}));
    EXPECT_EQ(wave_slots(4, 0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(wave_slots(1, 1), (std::vector<int>{1, 5}));
    EXPECT_EQ(wave_slots(0, 0), (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace ossra::dec::tools

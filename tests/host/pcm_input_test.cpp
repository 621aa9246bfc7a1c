// The export's PCM input: files written by libsndfile with a WAVE channel mask (or none) and read back with
// each channel in its place among L R C LFE Ls Rs; the files an export must refuse.
#include "host/host_error.h"
#include "host/pcm_input.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <vector>

using host::HostError;
using host::PcmInput;

namespace {

// A file of `frames` sample frames in which channel c holds the value 1000 * (c + 1) throughout.
void writeFile(const std::string& path, int format, int rate, const std::vector<int>& map, int channels,
               int frames = 100) {
    // The samples are interleaved, one for each channel in every frame.
    std::vector<int16_t> samples(size_t(frames * channels));
    // The remainder gives the channel: with six channels, sample 8 belongs to channel 2 and holds
    // 3000. Different values let the tests see where each channel ended up.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(1000 * (int(i % size_t(channels)) + 1));
    ossra::test::write_sound(path, format, rate, channels, samples.data(), size_t(frames), map);
}

// The extensible WAVE form can carry a channel mask; the plain WAV rows below are written without
// one.
constexpr int kWave = SF_FORMAT_WAVEX | SF_FORMAT_PCM_16;
// Short names for the positions, which convert to int and so serve both as vector elements and as
// offsets within a frame.
enum { L = PcmInput::L, R = PcmInput::R, C = PcmInput::C, LFE = PcmInput::LFE, Ls = PcmInput::Ls, Rs = PcmInput::Rs };

// positions[c] is the place that channel c of the file takes in the output frame. Mono goes to the
// centre, a single rear channel to Ls, and rear and side surrounds both to Ls and Rs. Four
// channels without a mask are taken as L R Ls Rs.
TEST(PcmInput, EachChannelInThePlaceItsLayoutNames) {
    const struct {
        const char* name;
        int format;
        std::vector<int> map;
        int channels;
        std::vector<int> positions;
    } rows[] = {
        {"mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}, 1, {C}},
        {"stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}, 2, {L, R}},
        {"2/1", kWave, {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_CENTER}, 3, {L, R, Ls}},
        {"3/0", kWave, {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER}, 3, {L, R, C}},
        {"quad",
         kWave,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT},
         4,
         {L, R, Ls, Rs}},
        {"quad without a mask", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}, 4, {L, R, Ls, Rs}},
        {"5.0",
         kWave,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_REAR_LEFT,
          SF_CHANNEL_MAP_REAR_RIGHT},
         5,
         {L, R, C, Ls, Rs}},
        {"5.1 with side surrounds",
         kWave,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_LFE,
          SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT},
         6,
         {L, R, C, LFE, Ls, Rs}},
        {"5.1 FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}, 6, {L, R, C, LFE, Ls, Rs}},
    };
    ossra::test::TempDir folder;
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The file gets a number because a row name such as "2/1" contains a slash and would be
        // taken for a folder.
        const std::string path = folder.path(std::to_string(++n) + ".audio");
        writeFile(path, row.format, 48000, row.map, row.channels);
        PcmInput input(path);
        EXPECT_EQ(input.positions(), row.positions);
        EXPECT_EQ(input.frames(), 100);
        // Filled with -1 so that a silent position passes only if read really wrote a 0 there.
        std::vector<int16_t> frames(100 * PcmInput::kPositions, -1);
        ASSERT_EQ(input.read(frames.data(), 100), 100);
        // At the end of the file read returns 0 and leaves the buffer alone; the comparison below
        // still needs the frames of the first call.
        EXPECT_EQ(input.read(frames.data(), 100), 0);
        std::vector<int16_t> expected(PcmInput::kPositions, 0);  // the positions the file lacks are silent
        // For "2/1" this puts 1000 at L, 2000 at R and 3000 at Ls, with zeros elsewhere.
        for (int c = 0; c < row.channels; ++c) expected[size_t(row.positions[size_t(c)])] = int16_t(1000 * (c + 1));
        // All frames are alike, so the last one is enough, and it also shows that the buffer was
        // filled to its end.
        EXPECT_EQ(std::vector<int16_t>(frames.end() - PcmInput::kPositions, frames.end()), expected);
    }
}

// The constructor does the refusing, by throwing HostError, so no object exists for a file that
// cannot be used.
TEST(PcmInput, RefusesWhatAnExportCannotTake) {
    ossra::test::TempDir folder;
    const std::string rate = folder.path("22k.wav"), seven = folder.path("seven.wav"), top = folder.path("top.wav"),
                      twice = folder.path("twice.wav"), text = folder.path("notes.wav");
    writeFile(rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, {}, 2);
    writeFile(seven, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, {}, 7);
    // A top centre channel has no place among the six positions.
    writeFile(top, kWave, 48000, {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_TOP_CENTER}, 2);
    // Rear left and side left both belong at Ls, and two channels cannot share one place.
    writeFile(twice, kWave, 48000, {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_SIDE_LEFT}, 3);
    std::ofstream(text) << "not audio at all\n";
    const struct {
        std::string path, message;
    } rows[] = {
        {rate, "unsupported sample rate 22050 Hz"},
        {seven, "unsupported channel count 7"},
        {top, "unsupported channel layout"},
        {twice, "unsupported channel layout"},
        {text, "not an audio file"},
        {folder.path("absent.wav"), "not an audio file"},
    };
    for (const auto& row : rows) {
        try {
            PcmInput input(row.path);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << row.path << " was accepted";
        } catch (const HostError& e) {
            // The expected text may be just a part of the message, which must also stay on a
            // single line.
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(PcmInput, SixteenBitSamplesArriveUnchanged) {
    // Read in the file's own sample type: the extremes and the smallest steps pass exactly, whether the
    // channels go straight into place (5.1) or are placed one by one (stereo).
    const int16_t values[] = {-32768, -32767, -1, 0, 1, 32766, 32767};
    ossra::test::TempDir folder;
    for (const int channels : {2, 6}) {
        SCOPED_TRACE(channels);
        std::vector<int16_t> samples;
        // The second channel holds -1 - v, which mirrors the range without leaving it: -32768
        // becomes 32767, where a plain negation would not fit 16 bits. As it differs from v,
        // swapped channels would show.
        for (const int16_t v : values)
            for (int c = 0; c < channels; ++c) samples.push_back(c == 1 ? int16_t(-1 - v) : v);
        const std::string path = folder.path(std::to_string(channels) + ".wav");
        ossra::test::write_sound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, channels, samples.data(),
                                 std::size(values));
        PcmInput input(path);
        // A frame takes kPositions samples in the output, even when the file has only two
        // channels.
        std::vector<int16_t> frames(std::size(values) * PcmInput::kPositions);
        ASSERT_EQ(input.read(frames.data(), int32_t(std::size(values))), int32_t(std::size(values)));
        for (size_t t = 0; t < std::size(values); ++t) {
            EXPECT_EQ(frames[t * PcmInput::kPositions + L], values[t]) << t;
            EXPECT_EQ(frames[t * PcmInput::kPositions + R], int16_t(-1 - values[t])) << t;
        }
    }
}

// Full scale is 32768, and results outside the 16-bit range are held at its ends instead of
// wrapping round.
TEST(PcmInput, FloatSamplesClipAtFullScale) {
    ossra::test::TempDir folder;
    const std::string path = folder.path("float.wav");
    const double samples[] = {0.5, -1.0, 1.5, -2.0, 1.0 / 32768};
    ossra::test::write_sound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1, samples, 5);
    PcmInput input(path);
    std::vector<int16_t> frames(5 * PcmInput::kPositions);
    ASSERT_EQ(input.read(frames.data(), 5), 5);
    // 0.5 gives 16384 and -1.0 exactly -32768. 1.5 would be 49152 and is held at 32767, -2.0 is
    // held at -32768, and 1/32768 is the smallest step, 1.
    const int16_t expected[] = {16384, -32768, 32767, -32768, 1};
    // The file is mono, so its samples are found at the centre position.
    for (int t = 0; t < 5; ++t) EXPECT_EQ(frames[size_t(t * PcmInput::kPositions + C)], expected[t]) << t;
}

}  // namespace

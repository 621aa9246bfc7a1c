// engine-decode run as a user runs it: every frame of a stream, also behind time-stamp headers, in a WAVE file
// libsndfile reads with the stream's layout; clear errors for inputs and outputs it cannot take, and nothing
// left behind then.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_files.h"

using namespace ossra::test;

namespace {

const std::string kData = DECODER_TEST_DATA;

struct Result {
    int status;
    std::string output;
};

// The arguments reach the shell as they stand, so callers quote each path themselves. Standard
// error is merged into the output, which lets the tests read an error message and count its lines.
Result decode(const std::string& args) {
    Result r;
    r.output = run_command(std::string(ENGINE_DECODE) + " " + args + " 2>&1", &r.status);
    return r;
}

// Each frame of the 5.1 stream (1792 bytes) behind a 16-byte time-stamp header.
std::vector<uint8_t> stamped(const std::vector<uint8_t>& stream, size_t frameBytes) {
    const std::vector<uint8_t> header = {0x01, 0x10, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> out;
    // Whole frames are copied and a shorter rest at the end is dropped, matching the rounded-down
    // frame count the test works with. Two frames of 1792 bytes (3584) become 3616 bytes.
    for (size_t at = 0; at + frameBytes <= stream.size(); at += frameBytes) {
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), stream.begin() + ptrdiff_t(at), stream.begin() + ptrdiff_t(at + frameBytes));
    }
    return out;
}

TEST(EngineDecode, EveryFrameAlsoBehindTimeStampHeaders) {
    TempDir dir;
    const std::string plain = kData + "/ffmpeg_5_1_448k.ac3";
    const std::vector<uint8_t> bytes = read_file(plain);
    write_file(dir.path("stamped.ac3"), stamped(bytes, 1792));
    const size_t frames = bytes.size() / 1792;
    // Stops here if the file is missing or short; with zero frames the length checks below would
    // expect an empty output.
    ASSERT_GT(frames, 5u);
    // Both inputs write to the same out.wav, so the second run also has to replace an existing
    // file.
    for (const std::string& in : {plain, dir.path("stamped.ac3")}) {
        SCOPED_TRACE(in);
        const Result r = decode(quoted(in) + " " + quoted(dir.path("out.wav")));
        ASSERT_EQ(r.status, 0) << r.output;
        // libsndfile wants the format field to be zero when a file is opened for reading.
        SF_INFO info{};
        SNDFILE* f = sf_open(dir.path("out.wav").c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(info.frames, sf_count_t(frames * 1536));
        EXPECT_EQ(info.channels, 6);
        EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
        std::vector<int> map(6);
        // The result needs no check of its own: without a channel map in the file the vector keeps
        // its zeros, and the comparison fails.
        sf_command(f, SFC_GET_CHANNEL_MAP_INFO, map.data(), int(map.size() * sizeof(int)));
        EXPECT_EQ(map, (std::vector<int>{SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER,
                                         SF_CHANNEL_MAP_LFE, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT}));
        sf_close(f);
    }
    // Looks at the file left by the last, stamped run: 104 bytes besides the samples, then 1536
    // samples for 6 channels at 4 bytes each. Six frames would give 221184 + 104 = 221288 bytes.
    EXPECT_EQ(read_file(dir.path("out.wav")).size(), 104 + frames * 1536 * 6 * 4);
}

TEST(EngineDecode, RefusesWhatItCannotReadOrWriteWithOneLine) {
    TempDir dir;
    std::filesystem::create_directory(dir.path("folder"));
    const std::string in = kData + "/ffmpeg_stereo_96k.ac3", out = dir.path("out.wav");
    // A run of 0x55 can hold no AC-3 sync word (0x0B77) in either byte order.
    write_file(dir.path("noise.ac3"), std::vector<uint8_t>(5000, 0x55));
    // A copy, because one case names the same file as input and output and must not put the shared
    // test data at risk.
    write_file(dir.path("in.ac3"), read_file(in));
    const struct {
        std::string args, message;
    } cases[] = {
        {quoted(dir.path("folder")) + " " + quoted(out), "is a folder"},
        {quoted(dir.path("missing.ac3")) + " " + quoted(out), "cannot read"},
        {quoted(dir.path("noise.ac3")) + " " + quoted(out), "no AC-3 frame found"},
        {quoted(in) + " " + quoted(dir.path("folder")), "is a folder"},
        {quoted(in) + " /dev/full", "/dev/full is a device"},
        {quoted(dir.path("in.ac3")) + " " + quoted(dir.path("in.ac3")), "is the input"},
        {quoted(in), "usage: engine-decode"},
    };
    // Counted after the whole setup and before the first run, so that a file added by a failed run
    // shows up as a difference.
    const size_t files = std::distance(std::filesystem::directory_iterator(dir.root()), {});
    for (const auto& c : cases) {
        const Result r = decode(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(dir.root()), {})), files) << c.args;
    }
    // The file count can't show an overwritten input, so its contents are compared too.
    EXPECT_EQ(read_file(dir.path("in.ac3")), read_file(in));
    // Output that is written by replacing its target could turn the device node into an ordinary
    // file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace

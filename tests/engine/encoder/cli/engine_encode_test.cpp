// engine-encode: WAVE in, a stream of AC-3 frames out; clear errors for bad input.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/stream_checker.h"

using namespace ossra::test;

namespace {

// Writes a 16-bit WAVE file of interleaved sines, with a different frequency in each channel. Zero
// frames are allowed and give a file with a header and no samples. A failed assertion in here
// returns from this helper only, not from the test that called it.
void write_wave(const std::string& path, int channels, int rate, int frames) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<double> samples(static_cast<size_t>(frames) * channels);
    for (int n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c) samples[n * channels + c] = 0.2 * std::sin(0.003 * (c + 1) * n);
    // This call counts frames, one sample for every channel, and not single samples.
    sf_writef_double(f, samples.data(), frames);
    sf_close(f);
}

struct Result {
    int status;
    std::string output;
};

// Joins the error stream to the standard output, so the tests can look for messages and count
// lines whichever stream the program uses.
Result encode(const std::string& args) {
    Result r;
    r.output = run_command(std::string(ENGINE_ENCODE) + " " + args + " 2>&1", &r.status);
    return r;
}

}  // namespace

// 15460 samples fill ten frames and leave 100 over, which need an eleventh frame of their own. At
// 48 kHz, 448 kbit/s comes to 14336 bits or 896 words per frame.
TEST(EngineEncode, WritesOneFramePerBlockOfSamples) {
    TempDir dir;
    write_wave(dir.path("in.wav"), 6, 48000, 10 * 1536 + 100);
    const Result r = encode(quoted(dir.path("in.wav")) + " " + quoted(dir.path("out.ac3")));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("11 frames"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frames/s"), std::string::npos) << r.output;
    const StreamReport report = check_stream(read_file(dir.path("out.ac3")), {.require_block_state = false});
    ASSERT_TRUE(report.ok()) << report.errors.front();
    ASSERT_EQ(report.frames.size(), 11u);
    EXPECT_EQ(report.frames[0].bsi.acmod, 7);  // six channels: 3/2 with LFE, 448 kbit/s
    EXPECT_EQ(report.frames[0].bsi.lfeon, 1);
    EXPECT_EQ(report.frames[0].words, 896);
}

// At 44.1 kHz a frame's share of the bit rate is not a whole number of words. Frames must
// therefore switch between two sizes, 975 and 976 words, so that the total keeps to the nominal
// rate.
TEST(EngineEncode, PadsFramesToTheNominalRateAt44100) {
    TempDir dir;
    write_wave(dir.path("in.wav"), 2, 44100, 100 * 1536);
    const Result r = encode(quoted(dir.path("in.wav")) + " " + quoted(dir.path("out.ac3")) + " --kbps 448");
    ASSERT_EQ(r.status, 0) << r.output;
    const StreamReport report = check_stream(read_file(dir.path("out.ac3")), {.require_block_state = false});
    ASSERT_TRUE(report.ok()) << report.errors.front();
    ASSERT_EQ(report.frames.size(), 100u);
    long words = 0;
    int padded = 0;
    for (const auto& f : report.frames) {
        words += f.words;
        padded += f.words == 976;
        EXPECT_TRUE(f.words == 975 || f.words == 976) << f.words;
    }
    EXPECT_EQ(report.frames[0].words, 975);
    // 448 kbit/s in 1536 samples at 44.1 kHz is 975.24 words: about one frame in four is padded.
    EXPECT_NEAR(words, 100 * 448 * 96000.0 / 44100, 1.0);
    // The fraction 0.238 of a word adds up to about 23.8 words over 100 frames, hence 24 longer
    // frames give or take one.
    EXPECT_NEAR(padded, 24, 1);
}

// Every bad command must end with status 1 and a single line of output, and must leave the folder
// as it was. The cases share one output path, so a file left by an early case would also upset the
// count for those after it.
TEST(EngineEncode, RefusesBadInputWithOneLine) {
    TempDir dir;
    write_wave(dir.path("five.wav"), 5, 48000, 3000);
    write_wave(dir.path("rate.wav"), 2, 22050, 3000);
    write_wave(dir.path("empty.wav"), 2, 48000, 0);
    // A FLAC file damaged in the middle: the read error ends the run, not a shorter stream.
    int status = 0;
    run_command("ffmpeg -v error -nostdin -y -f lavfi -i sine=440:d=3 -ac 2 -ar 48000 -c:a flac " +
                    quoted(dir.path("clean.flac")) + " 2>&1",
                &status);
    ASSERT_EQ(status, 0) << "ffmpeg must be on PATH";
    std::vector<uint8_t> flac = read_file(dir.path("clean.flac"));
    // Overwrites 2000 bytes from the midpoint on and leaves the start of the file intact, so it
    // still opens and the error appears only while samples are being read. The file has to be at
    // least 4000 bytes long for this range to lie inside it.
    std::fill(flac.begin() + ptrdiff_t(flac.size() / 2), flac.begin() + ptrdiff_t(flac.size() / 2 + 2000), 0x55);
    write_file(dir.path("damaged.flac"), flac);
    std::filesystem::create_directory(dir.path("folder"));
    const std::string out = dir.path("out.ac3");
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {quoted(dir.path("five.wav")) + " " + quoted(out) + " --acmod 2", "codes 2 channels; the input has 5"},
        {quoted(dir.path("rate.wav")) + " " + quoted(out), "sample rate 22050"},
        {quoted(dir.path("five.wav")) + " " + quoted(out) + " --kbps 100", "no AC-3 data rate of 100"},
        {quoted(dir.path("five.wav")) + " " + quoted(out) + " --kbps 64", "refused (status 5"},
        {quoted(dir.path("missing.wav")) + " " + quoted(out), "missing.wav"},
        {quoted(dir.path("five.wav")) + " " + quoted(out) + " --bitrate 3", "unknown option --bitrate"},
        {quoted(dir.path("five.wav")), "usage: engine-encode"},
        {quoted(dir.path("damaged.flac")) + " " + quoted(out) + " --acmod 2", "reading failed"},
        {quoted(dir.path("empty.wav")) + " " + quoted(out), "has no samples"},
        {quoted(dir.path("five.wav")) + " /dev/full --acmod 7 --lfe 0", "/dev/full is a device"},
        {quoted(dir.path("five.wav")) + " " + quoted(dir.path("folder")) + " --acmod 7 --lfe 0", "is a folder"},
        {quoted(dir.path("five.wav")) + " " + quoted(dir.path("five.wav")) + " --acmod 7 --lfe 0", "is the input"},
        {quoted(dir.path("folder")) + " " + quoted(out), "is a folder"},
    };
    // Counted once all the input files and the folder exist. An equal count after each run shows
    // that neither an output nor a temporary file was left behind.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.root())) files += entry.exists();
    // Kept for the case that names the input as its own output: the file must hold the same bytes
    // at the end.
    const std::vector<uint8_t> input = read_file(dir.path("five.wav"));
    for (const auto& c : cases) {
        const Result r = encode(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        size_t now = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.root())) now += entry.exists();
        EXPECT_EQ(now, files) << c.args << ": nothing is left behind";
    }
    EXPECT_EQ(read_file(dir.path("five.wav")), input);
    // The device node must still be there as a device. A program that wrote a temporary file and
    // renamed it over the output path could replace the node with a plain file.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(EngineEncode, AFileShorterThanItsDataChunkSaysIsEncodedAsFarAsItGoesWithAWarning) {
    TempDir dir;
    write_wave(dir.path("in.wav"), 2, 48000, 4 * 1536);
    std::vector<uint8_t> bytes = read_file(dir.path("in.wav"));
    // Cuts two frames of stereo 16-bit audio, 2 * 1536 * 4 = 12288 bytes, off the end. The header
    // still claims the full 4 * 1536 * 4 = 24576 bytes.
    bytes.resize(bytes.size() - 2 * 1536 * 4);
    write_file(dir.path("cut.wav"), bytes);
    const Result r = encode(quoted(dir.path("cut.wav")) + " " + quoted(dir.path("out.ac3")));
    // The shortfall counts as a warning, so the run succeeds and the 12288 bytes that remain
    // become exactly two frames.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("warning: " + dir.path("cut.wav") +
                            ": its data chunk claims 24576 bytes, the file holds "
                            "12288"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(check_stream(read_file(dir.path("out.ac3")), {.require_block_state = false}).frames.size(), 2u);
}

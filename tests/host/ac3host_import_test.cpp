// ac3host import as a user runs it: streams of an independent encoder (ffmpeg, a black box) come out as
// ffmpeg's own decoder decodes them, in a WAVE file whose channel mask names the stream's layout; our own
// exports come back lined up with their input; damaged or foreign input gets a clean end or one clear line,
// and existing outputs are kept unless replaced on purpose.
#include "tests/host/ac3host_run.h"
#include "tests/support/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ossra::test;

namespace {

void ffmpeg(const std::string& arguments) {
    int status = 0;
    const std::string out =
        run_command("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
}

struct Wave {
    int rate = 0, channels = 0;
    uint32_t mask = 0;  // dwChannelMask of an extensible format chunk, 0 without one
    std::vector<int16_t> samples;
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// A 16-bit WAVE file read by its chunks: the format chunk field by field, the data as it stands.
Wave readWave(const std::string& path) {
    const std::vector<uint8_t> b = read_file(path);
    auto u16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    Wave w;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + ptrdiff_t(at), b.begin() + ptrdiff_t(at + 4));
        const size_t size = u32(at + 4), body = at + 8;
        if (body + size > b.size()) break;
        if (id == "fmt ") {
            EXPECT_EQ(u16(body + 14), 16u) << "bits per sample";
            w.channels = int(u16(body + 2));
            w.rate = int(u32(body + 4));
            if (u16(body) == 0xFFFE && size >= 40) w.mask = u32(body + 20);
        } else if (id == "data") {
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = int16_t(u16(body + 2 * i));
        }
        at = body + size + (size & 1);
    }
    return w;
}

// ffmpeg's decoding of a file as 16-bit samples.
Wave ffmpegDecode(const TempDir& dir, const std::string& path) {
    const std::string out = dir.path("ffmpeg.wav");
    ffmpeg("-i " + quoted(path) + " -c:a pcm_s16le " + quoted(out));
    return readWave(out);
}

double snrDb(const Wave& reference, const Wave& test, int channel, size_t from = 0) {
    double signal = 0, error = 0;
    for (size_t t = from; t < std::min(reference.frames(), test.frames()); ++t) {
        const double r = reference.samples[t * size_t(reference.channels) + size_t(channel)];
        const double d = test.samples[t * size_t(test.channels) + size_t(channel)] - r;
        signal += r * r;
        error += d * d;
    }
    return 10 * std::log10(signal / std::max(error, 1e-9));
}

class Import : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)"; }

    // A tone of its own in each channel over faint noise, `seconds` long, as ffmpeg's AC-3 encoder makes it.
    std::string independentStream(const std::string& layout, int channels, int rate, int kbps, double seconds = 1.0) {
        std::string exprs;
        for (int c = 0; c < channels; ++c)
            exprs += (c ? "|" : "") + std::string("0.3*sin(2*PI*") + std::to_string(470 + 610 * c) +
                     "*t)+0.0003*(random(" + std::to_string(c) + ")-0.5)";
        const std::string out = dir.path("in.ac3");
        ffmpeg("-f lavfi -i " +
               quoted("aevalsrc=" + exprs + ":s=" + std::to_string(rate) + ":d=" + std::to_string(seconds) +
                      ":c=" + layout) +
               " -c:a ac3 -dialnorm -31 -b:a " + std::to_string(kbps) + "k " + quoted(out));
        return out;
    }

    TempDir dir;
};

// Coding modes 1/0 to 3/2 with and without LFE, every rate, low to high data rates. ffmpeg names each layout;
// the mask is the WAVE layout of the mode (front left 1, right 2, centre 4, LFE 8, back centre 0x100, side
// left 0x200, side right 0x400). Bounds: the decoder's own against ffmpeg (two dithers), at most what two
// roundings to 16 bits leave.
struct StreamCase {
    const char* layout;
    int channels, rate, kbps;
    uint32_t mask;
    double minSnrDb;
};

const StreamCase kStreams[] = {
    {"mono", 1, 48000, 96, 0x004, 55},          {"2.1", 3, 44100, 112, 0x00B, 54},
    {"stereo", 2, 48000, 192, 0x003, 58},       {"3.0", 3, 44100, 224, 0x007, 54},
    {"3.1", 4, 48000, 256, 0x00F, 55},          {"3.0(back)", 3, 48000, 256, 0x103, 55},
    {"FL+FR+LFE+BC", 4, 32000, 256, 0x10B, 52}, {"4.0", 4, 44100, 320, 0x107, 52},
    {"4.1", 5, 48000, 320, 0x10F, 49},          {"quad(side)", 4, 32000, 320, 0x603, 51},
    {"5.0(side)", 5, 48000, 384, 0x607, 50},    {"5.1(side)", 6, 48000, 448, 0x60F, 50},
    {"5.1(side)", 6, 44100, 640, 0x60F, 49},    {"5.1(side)", 6, 32000, 192, 0x60F, 44},
    {"stereo", 2, 44100, 64, 0x003, 43},        {"mono", 1, 32000, 32, 0x004, 62},
    {"stereo", 2, 48000, 640, 0x003, 80},
};

TEST_F(Import, IndependentStreamsComeOutAsFfmpegDecodesThem) {
    for (const StreamCase& c : kStreams) {
        const std::string name = std::string(c.layout) + " " + std::to_string(c.rate) + " Hz " + std::to_string(c.kbps);
        SCOPED_TRACE(name);
        const std::string in = independentStream(c.layout, c.channels, c.rate, c.kbps);
        const std::string out = dir.path("out.wav");
        const Outcome run = ac3host("import " + quoted(in) + " " + quoted(out) + " --force");
        ASSERT_EQ(run.status, 0) << run.out;
        const Wave ours = readWave(out), theirs = ffmpegDecode(dir, in);
        EXPECT_EQ(ours.rate, c.rate);
        ASSERT_EQ(ours.channels, c.channels);
        EXPECT_EQ(ours.mask, c.mask);
        ASSERT_EQ(ours.frames(), theirs.frames());
        EXPECT_EQ(ffprobe_stream(out).at("channel_layout"), ffprobe_stream(in).at("channel_layout"));
        for (int ch = 0; ch < c.channels; ++ch) {
            const double snr = snrDb(theirs, ours, ch);
            EXPECT_GE(snr, c.minSnrDb) << "channel " << ch;
            RecordProperty(name + " channel " + std::to_string(ch), std::to_string(snr));
        }
    }
}

// Our own export imported again, as the README's quality table was measured (speech of the alsa-utils
// recordings, one per channel in WAVE order; input filters off, compression profile 0; here also no phase
// shift): it lines up with its input and reaches the table's SNR, which the table took through ffmpeg's and
// liba52's decoders. The table's streams came from the engine's own driver, whose frames fall on the signal
// 636 samples later than an export's: a channel may differ from the table by a fraction of a dB either way,
// their mean may not fall short.
TEST_F(Import, OwnExportsComeBackLinedUpAtTheQualityTablesSnr) {
    const struct {
        const char* mode;
        int kbps;
        std::vector<const char*> recordings;
        std::vector<double> tableSnrDb;  // "ours", per channel
    } rows[] = {
        {"1/0", 96, {"Front_Center"}, {26.7}},
        {"1/0", 192, {"Front_Center"}, {42.5}},
        {"2/0", 256, {"Front_Left", "Front_Right"}, {45.3, 41.2}},
        {"2/0", 384, {"Front_Left", "Front_Right"}, {55.2, 52.2}},
        {"3/2",
         576,
         {"Front_Left", "Front_Right", "Front_Center", "Rear_Left", "Rear_Right"},
         {43.0, 40.4, 37.1, 42.7, 42.8}},
        {"3/2",
         640,
         {"Front_Left", "Front_Right", "Front_Center", "Rear_Left", "Rear_Right"},
         {45.4, 42.7, 40.2, 45.0, 44.5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.mode) + " at " + std::to_string(row.kbps) + " kbit/s");
        // The recordings side by side, padded to the longest.
        Wave input;
        input.rate = 48000;
        input.channels = int(row.recordings.size());
        std::vector<Wave> voices;
        for (const char* name : row.recordings)
            voices.push_back(readWave(std::string("/usr/share/sounds/alsa/") + name + ".wav"));
        size_t frames = 0;
        for (const Wave& v : voices) {
            ASSERT_EQ(v.channels, 1) << "alsa-utils' recordings are needed (scripts/setup installs them)";
            frames = std::max(frames, v.frames());
        }
        input.samples.assign(frames * voices.size(), 0);
        for (size_t c = 0; c < voices.size(); ++c)
            for (size_t t = 0; t < voices[c].frames(); ++t) input.samples[t * voices.size() + c] = voices[c].samples[t];
        const std::string pcm = dir.path("in.wav"), ac3 = dir.path("own.ac3"), out = dir.path("back.wav");
        write_sound(pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16, input.rate, input.channels, input.samples.data(), frames);

        Outcome run =
            ac3host("export " + quoted(pcm) + " " + quoted(ac3) + " --force --set AudioCodingMode=" + row.mode +
                    " --set LFEEnable=0 --set DataRate=" + std::to_string(row.kbps) +
                    " --set DialogNormalisation=30 --set CompressionPreset=0 --set 90DegrPhaseShiftOnOff=0"
                    " --set DCHighPassFilterOnOff=0 --set BandwidthLowPassFilterOnOff=0"
                    " --set LFELowPassFilterOnOff=0");
        ASSERT_EQ(run.status, 0) << run.out;
        run = ac3host("import " + quoted(ac3) + " " + quoted(out) + " --force");
        ASSERT_EQ(run.status, 0) << run.out;
        const Wave ours = readWave(out);
        ASSERT_EQ(ours.channels, input.channels);
        ASSERT_GE(ours.frames(), input.frames());  // nothing lost at the end
        double mean = 0;
        for (int ch = 0; ch < input.channels; ++ch) {
            const double snr = snrDb(input, ours, ch);
            // Lined up: a sample early or late is far worse.
            for (int shift : {-1, 1}) {
                Wave shifted = ours;
                shifted.samples.erase(shifted.samples.begin(),
                                      shifted.samples.begin() + (shift > 0 ? shift * input.channels : 0));
                shifted.samples.insert(shifted.samples.begin(), size_t(shift < 0 ? -shift * input.channels : 0), 0);
                EXPECT_GT(snr, snrDb(input, shifted, ch) + 6) << "channel " << ch << ", shifted " << shift;
            }
            EXPECT_GE(snr, row.tableSnrDb[size_t(ch)] - 1.0) << "channel " << ch;
            RecordProperty(std::string(row.mode) + " " + std::to_string(row.kbps) + " channel " + std::to_string(ch),
                           std::to_string(snr));
            mean += (snr - row.tableSnrDb[size_t(ch)]) / input.channels;
        }
        EXPECT_GE(mean, -0.3) << "the mean SNR against the table's";
    }
}

TEST_F(Import, DamagedInputEndsCleanlyOrKeepsItsLength) {
    const std::string in = independentStream("5.1(side)", 6, 48000, 448, 1.0);
    const std::vector<uint8_t> stream = read_file(in);
    const std::string out = dir.path("out.wav"), plainOut = dir.path("plain.wav");
    ASSERT_EQ(ac3host("import " + quoted(in) + " " + quoted(plainOut)).status, 0);
    const Wave plain = readWave(plainOut);

    std::vector<uint8_t> swapped = stream, cut(stream.begin(), stream.end() - 500), overwritten = stream,
                         zeroed = stream;
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    std::fill_n(overwritten.begin() + 10 * 1792 + 1000, 1500, 0x33);
    std::fill_n(zeroed.begin() + 10 * 1792 + 500, 5 * 1792, 0);
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        size_t frames;
    } rows[] = {
        {"byte-swapped", swapped, plain.frames()},
        {"the last frame cut short", cut, plain.frames() - 1536},
        {"overwritten in the middle", overwritten, plain.frames()},
        {"five frames of zeros in the middle", zeroed, plain.frames()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write_file(dir.path("damaged.ac3"), row.bytes);
        const Outcome run = ac3host("import " + quoted(dir.path("damaged.ac3")) + " " + quoted(out) + " --force");
        ASSERT_EQ(run.status, 0) << run.out;
        const Wave w = readWave(out);
        EXPECT_EQ(w.frames(), row.frames);
        EXPECT_TRUE(std::equal(w.samples.begin(), w.samples.begin() + 10 * 1536 * 6, plain.samples.begin()));
    }
    EXPECT_EQ(readWave(out).mask, 0x60Fu);
}

TEST_F(Import, ASampleRateChangeStopsTheImportWithAMessage) {
    const std::vector<uint8_t> first = read_file(independentStream("stereo", 2, 48000, 192, 1.0));
    const std::vector<uint8_t> second = read_file(independentStream("stereo", 2, 44100, 192, 0.5));
    std::vector<uint8_t> joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    write_file(dir.path("first.ac3"), first);
    write_file(dir.path("joined.ac3"), joined);
    ASSERT_EQ(ac3host("import " + quoted(dir.path("first.ac3")) + " " + quoted(dir.path("first.wav"))).status, 0);
    const Outcome run = ac3host("import " + quoted(dir.path("joined.ac3")) + " " + quoted(dir.path("out.wav")));
    ASSERT_EQ(run.status, 0) << run.out;
    const Wave alone = readWave(dir.path("first.wav")), out = readWave(dir.path("out.wav"));
    // The time is that of the first sample frame at the new rate: the first stream's frames end there.
    const double seconds = double(alone.frames()) / 48000;
    char at[32];
    std::snprintf(at, sizeof at, "0:00:%06.3f", seconds);
    EXPECT_NE(run.out.find("warning: " + dir.path("joined.ac3") +
                           ": the sample rate changes from 48000 Hz to 44100 "
                           "Hz at " +
                           at),
              std::string::npos)
        << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;  // the warning and "wrote"
    EXPECT_EQ(out.rate, 48000);
    EXPECT_EQ(out.samples, alone.samples);
    // The header is true: ffprobe's length is the samples'.
    EXPECT_EQ(ffprobe_stream(dir.path("out.wav")).at("sample_rate"), "48000");
    EXPECT_EQ(read_file(dir.path("out.wav")).size(), 104 + alone.samples.size() * 2);
}

TEST_F(Import, ForeignInputGetsOneClearLine) {
    const std::string pcm = dir.path("pcm.wav"), own = dir.path("burst.ac3"), out = dir.path("out.wav");
    ffmpeg("-f lavfi -i sine=440:d=0.5 -ac 2 -ar 48000 -c:a pcm_s16le " + quoted(pcm));
    ASSERT_EQ(ac3host("export " + quoted(pcm) + " " + quoted(own) + " --wave").status, 0);  // becomes burst.wav
    write_file(dir.path("empty.ac3"), {});
    std::vector<uint8_t> noise(20000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
    write_file(dir.path("noise.ac3"), noise);
    const struct {
        std::string input, message;
    } rows[] = {
        {dir.path("empty.ac3"), "not an AC-3 file"},        {pcm, "not an AC-3 file"},
        {dir.path("burst.wav"), "AC-3 inside a WAVE file"}, {dir.path("noise.ac3"), "not an AC-3 file"},
        {dir.path("missing.ac3"), "cannot read"},           {dir.path(""), "is a folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const Outcome run = ac3host("import " + quoted(row.input) + " " + quoted(out));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(row.message), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    for (const char* arguments : {"import", "import one.ac3", "import a b c", "import a.ac3 b.wav --wave"}) {
        const Outcome run = ac3host(arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

TEST_F(Import, ExistingOutputsAreReplacedOnlyWhenAsked) {
    const std::string in = independentStream("stereo", 2, 48000, 192, 0.3), out = dir.path("out.wav");
    std::ofstream(out) << "keep";
    Outcome run = ac3host("import " + quoted(in) + " " + quoted(out));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("exists"), std::string::npos) << run.out;
    EXPECT_EQ(read_file(out).size(), 4u);

    write_file(dir.path("empty.ac3"), {});
    run = ac3host("import " + quoted(dir.path("empty.ac3")) + " " + quoted(out) + " --force");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_file(out).size(), 4u);  // a refused input replaces nothing

    run = ac3host("import " + quoted(in) + " " + quoted(out) + " --force");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(readWave(out).channels, 2);
}

TEST_F(Import, AFailedImportLeavesNothingBehind) {
    const std::string in = independentStream("5.1(side)", 6, 48000, 448, 2.0), out = dir.path("full.wav");
    // A file-size limit of 64 KiB makes the writes fail part way (the signal is ignored, so write() reports it).
    int status = 0;
    const std::string output = run_command(
        "bash -c " +
            quoted("trap '' XFSZ; ulimit -f 64; " + quoted(kAc3host) + " import " + quoted(in) + " " + quoted(out)) +
            " 2>&1",
        &status);
    EXPECT_EQ(status, 1) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace

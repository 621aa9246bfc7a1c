// ac3host as a user runs it: exports of PCM files that a standard decoder (ffmpeg, black box, strict
// checking) plays frame by frame, with the layout, rate and information fields asked for; WAVE exports whose
// IEC 61937 bursts carry exactly the raw export; the stream description; and refusals and clean-up.
#include "ac3host_run.h"
#include "tests/support/oracle.h"
#include "tests/support/sound_file.h"
#include "tests/support/stream_checker.h"
#include "tests/support/tone_power.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace ossra::test;

namespace {

// Tone of input channel c in Hz: a different one for every channel, well apart.
double toneOf(int c) { return c == 3 ? 60.0 : 400.0 * (c + 1) + 130.0 * c; }

// A 16-bit file with a tone per channel and the given libsndfile channel map (none: a plain WAVE file).
void writeTones(const std::string& path, int rate, int channels, const std::vector<int>& map, double seconds,
                const std::vector<double>& tones = {}) {
    // The product is truncated to whole frames: 0.5 s at 44100 Hz gives 22050.
    const int frames = int(seconds * rate);
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (int t = 0; t < frames; ++t)
        for (int c = 0; c < channels; ++c) {
            // Without a list of its own a file gets toneOf's 400, 930, 1460, 60, 2520 and 3050 Hz
            // for channels 0 to 5. Channel 3 is the LFE in a 5.1 file, and 60 Hz is low enough for
            // that channel to carry.
            const double f = tones.empty() ? toneOf(c) : tones[size_t(c)];
            // An amplitude of 8000 is about a quarter of full scale, so coding error can't push
            // the decoded tone into clipping. The product is a double before it is divided by the
            // integer rate, so no fraction is lost.
            samples[size_t(t * channels + c)] = int16_t(std::lround(8000 * std::sin(2 * M_PI * f * t / rate)));
        }
    // Speaker positions need the extensible WAVE header, so a file with a map is written as WAVEX
    // and one without as a plain WAVE file.
    write_sound(path, (map.empty() ? SF_FORMAT_WAV : SF_FORMAT_WAVEX) | SF_FORMAT_PCM_16, rate, channels,
                samples.data(), size_t(frames), map);
}

// The decoded samples of a file, interleaved, from ffmpeg with strict checking. *status is 0 only when
// ffmpeg succeeded without a word of complaint.
std::vector<int16_t> decode(const std::string& path, const std::string& raw, int* status) {
    // "explode" turns a detected error into a failure instead of letting ffmpeg conceal it. At log
    // level "error" a good run prints nothing, and 2>&1 brings whatever it does print into the
    // returned text.
    const std::string complaints =
        run_command("ffmpeg -v error -nostdin -err_detect crccheck+bitstream+buffer+explode -i " + quoted(path) +
                        " -f s16le -y " + quoted(raw) + " 2>&1",
                    status);
    // ffmpeg can log a damaged frame and still exit with 0, so any output at all counts as
    // failure.
    if (!complaints.empty()) *status = -1;
    const std::vector<uint8_t> bytes = read_file(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    // The s16le output has the low byte first. Putting the samples together by hand keeps this
    // independent of the host's byte order.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

// Power of one frequency in one channel (Goertzel), over the second half of the signal.
double power(const std::vector<int16_t>& samples, int channels, int channel, double f, int rate) {
    const size_t frames = samples.size() / size_t(channels);
    // Skipping the first half keeps the start of the stream, where the codec's overlapping blocks
    // are still filling, out of the measurement.
    const size_t from = frames / 2;
    // The pointer starts at the channel's own sample in frame `from`, and the stride of `channels`
    // stays on that channel. With 48000 frames of 6 channels, channel 2 starts at sample 24000 * 6
    // + 2 = 144002.
    return tone_power(samples.data() + from * size_t(channels) + size_t(channel), frames - from, size_t(channels), f,
                      rate);
}

// Fixture of the ac3host tests. Each test gets a new object, and with it a directory of its own,
// so file names such as in.wav can recur from test to test. Within one test, loops write the same
// names again, which is why their exports pass --force.
class Ac3host : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a machine without the tools
    // reports this one message rather than a string of failed decodes.
    void SetUp() override {
        ASSERT_TRUE(on_path("ffmpeg") && on_path("ffprobe"))
            << "ffmpeg and ffprobe must be on PATH (scripts/setup installs them)";
    }
    TempDir dir;
};

// Short names for the libsndfile positions, to keep the channel maps below readable. The enum is
// unscoped so that its values convert to the int elements of those maps.
enum : int {
    FL = SF_CHANNEL_MAP_LEFT,
    FR = SF_CHANNEL_MAP_RIGHT,
    FC = SF_CHANNEL_MAP_CENTER,
    LF = SF_CHANNEL_MAP_LFE,
    BL = SF_CHANNEL_MAP_REAR_LEFT,
    BR = SF_CHANNEL_MAP_REAR_RIGHT,
    BC = SF_CHANNEL_MAP_REAR_CENTER,
    SL = SF_CHANNEL_MAP_SIDE_LEFT,
    SR = SF_CHANNEL_MAP_SIDE_RIGHT
};

// One input layout together with the coding mode that carries it and what the decoder should make
// of it. `channels` is the input's count and already includes the LFE of a 5.1 file.
struct Layout {
    const char* name;
    std::vector<int> map;  // of the input file (empty: plain WAVE, the usual order)
    int channels;
    const char* mode;  // --set AudioCodingMode
    int lfe;
    // Compared as a whole string with ffprobe's channel_layout, so the "(side)" and "(back)"
    // suffixes matter.
    const char* ffprobeLayout;
    std::vector<int> decodedChannel;  // where ffmpeg puts each input channel
};

// kExports refers to these rows by index, so a row put in anywhere but at the end shifts its
// cases. AC-3 codes the centre between left and right, but ffmpeg hands the channels back in WAVE
// order, which is why decodedChannel counts straight up even for 3/0 and 3/2. Surrounds come back
// as side channels whether the file calls them rear (quad, 5.0) or side (5.1).
const Layout kLayouts[] = {
    {"mono", {}, 1, "1/0", 0, "mono", {0}},
    {"stereo", {}, 2, "2/0", 0, "stereo", {0, 1}},
    {"2/1", {FL, FR, BC}, 3, "2/1", 0, "3.0(back)", {0, 1, 2}},
    {"3/0", {FL, FR, FC}, 3, "3/0", 0, "3.0", {0, 1, 2}},
    {"quad", {FL, FR, BL, BR}, 4, "2/2", 0, "quad(side)", {0, 1, 2, 3}},
    {"5.0", {FL, FR, FC, BL, BR}, 5, "3/2", 0, "5.0(side)", {0, 1, 2, 3, 4}},
    {"5.1", {FL, FR, FC, LF, SL, SR}, 6, "3/2", 1, "5.1(side)", {0, 1, 2, 3, 4, 5}},
};

// One export: the settings to ask for and the values the frame header must then hold. The layout
// is held by reference, so it has to refer to something that outlives the case, as the elements of
// kLayouts do.
struct ExportCase {
    const Layout& layout;
    int rate, kbps;
    const char* fields;  // further --set choices: the stream's information fields
    // Expected header values, including those the case doesn't set, where the encoder's defaults
    // must show. mixlevel and roomtyp are compared only when audprodie is 1.
    int bsmod, dialnorm, copyright, original, audprodie, mixlevel, roomtyp;
};

// dialnorm is one more than the DialogNormalisation given: 20 is expected as 21, and 0 as 1. Cases
// that leave it alone expect 27. Between them the rows use every layout and all three sample
// rates.
const ExportCase kExports[] = {
    {kLayouts[0], 32000, 96, "BitStreamMode=2 DialogNormalisation=20 AudioProductionInfoOnOff=0", 2, 21, 1, 1, 0, 0, 0},
    {kLayouts[1], 44100, 192, "CopyrightBitOnOff=0 OriginalBitStreamOnOff=0 MixingLevel=10 RoomType=1", 0, 27, 0, 0, 1,
     10, 1},
    {kLayouts[2], 48000, 256, "BitStreamMode=1", 1, 27, 1, 1, 1, 25, 2},
    {kLayouts[3], 32000, 224, "DialogNormalisation=0", 0, 1, 1, 1, 1, 25, 2},
    {kLayouts[4], 44100, 320, "RoomType=0", 0, 27, 1, 1, 1, 25, 0},
    {kLayouts[5], 48000, 384, "MixingLevel=31", 0, 27, 1, 1, 1, 31, 2},
    {kLayouts[6], 48000, 448, "", 0, 27, 1, 1, 1, 25, 2},
    {kLayouts[6], 44100, 640, "BitStreamMode=7", 7, 27, 1, 1, 1, 25, 2},
};

constexpr double kExportSeconds = 0.5;

// Exports the case's input with its settings to `out`.
void runExport(const TempDir& dir, const ExportCase& row, const std::string& out) {
    const std::string in = dir.path("in.wav");
    writeTones(in, row.rate, row.layout.channels, row.layout.map, kExportSeconds);
    std::string sets = std::string("--set AudioCodingMode=") + row.layout.mode +
                       " --set LFEEnable=" + std::to_string(row.layout.lfe) +
                       " --set DataRate=" + std::to_string(row.kbps);
    // Splits at white space and gives each word its own --set, so a value in `fields` can't
    // contain a blank. The first case yields three options, and an empty string adds none.
    std::stringstream fields(row.fields);
    for (std::string f; fields >> f;) sets += " --set " + f;
    // The callers export every case to the same path, so without --force the second case would be
    // refused because the file exists.
    const Outcome run = ac3host("export " + quoted(in) + " " + quoted(out) + " --force " + sets);
    ASSERT_EQ(run.status, 0) << run.out;
}

std::string caseName(const ExportCase& row) {
    return std::string(row.layout.name) + " at " + std::to_string(row.rate) + " Hz, " + std::to_string(row.kbps) +
           " kbit/s";
}

// Checks each export from two sides: ffprobe for what a player sees, and the project's own stream
// checker for the header fields ffprobe isn't asked about here.
TEST_F(Ac3host, ExportsCarryTheLayoutRateAndFieldsAskedFor) {
    for (const ExportCase& row : kExports) {
        SCOPED_TRACE(caseName(row));
        const std::string out = dir.path("out.ac3");
        runExport(dir, row, out);
        const auto probe = ffprobe_stream(out);
        EXPECT_EQ(probe.at("codec_name"), "ac3");
        EXPECT_EQ(probe.at("channel_layout"), row.layout.ffprobeLayout);
        EXPECT_EQ(probe.at("sample_rate"), std::to_string(row.rate));
        // ffprobe gives bits per second, so 448 kbit/s is expected as "448000".
        EXPECT_EQ(probe.at("bit_rate"), std::to_string(row.kbps * 1000));

        const StreamReport report = check_stream(read_file(out));
        // Fatal, because front() below needs at least one frame.
        ASSERT_FALSE(report.frames.empty());
        // An AC-3 frame holds 1536 samples per channel. Half a second at 48000 Hz is 24000
        // samples, or 15.6 frames, so at least 16 are needed.
        EXPECT_GE(report.frames.size() * 1536, size_t(kExportSeconds * row.rate));  // the frames cover the input
        const Bsi& bsi = report.frames.front().bsi;
        EXPECT_EQ(bsi.bsmod, row.bsmod);
        EXPECT_EQ(bsi.dialnorm, row.dialnorm);
        EXPECT_EQ(bsi.copyrightb, row.copyright);
        EXPECT_EQ(bsi.origbs, row.original);
        EXPECT_EQ(bsi.audprodie, row.audprodie);
        // The stream has room for the mixing level and room type only when audprodie is set, so
        // there is nothing to compare without it.
        if (row.audprodie) {
            EXPECT_EQ(bsi.mixlevel, row.mixlevel);
            EXPECT_EQ(bsi.roomtyp, row.roomtyp);
        }
    }
}

TEST_F(Ac3host, ExportsPlayInAStandardDecoder) {
    for (const ExportCase& row : kExports) {
        SCOPED_TRACE(caseName(row));
        const std::string out = dir.path("out.ac3");
        runExport(dir, row, out);
        const StreamReport report = check_stream(read_file(out));
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
        int status = 0;
        const std::vector<int16_t> samples = decode(out, dir.path("out.raw"), &status);
        EXPECT_EQ(status, 0) << "ffmpeg refused a frame";
        // The 5.1 row's 6 channels already count the LFE, so lfe is added only to smaller layouts.
        // Every such row has lfe 0, which makes the result 6 for 5.1 and the plain channel count
        // for the rest.
        const size_t decodedChannels = size_t(row.layout.channels + (row.layout.channels < 6 ? row.layout.lfe : 0));
        EXPECT_GE(samples.size() / decodedChannels, size_t(kExportSeconds * row.rate));  // covers the input
    }
}

// Decodes each layout and looks for every input tone in the output. Since the tones differ, two
// swapped channels show up as a tone that is loudest in the wrong place.
TEST_F(Ac3host, EveryChannelComesOutInItsOwnPlace) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const std::string in = dir.path("in.wav"), out = dir.path("out.ac3");
        writeTones(in, 48000, layout.channels, layout.map, 1.0);
        const Outcome run =
            ac3host("export " + quoted(in) + " " + quoted(out) + " --force --set AudioCodingMode=" + layout.mode +
                    " --set LFEEnable=" + std::to_string(layout.lfe) + " --set DataRate=448");
        ASSERT_EQ(run.status, 0) << run.out;
        int status = 0;
        const std::vector<int16_t> samples = decode(out, dir.path("out.raw"), &status);
        ASSERT_EQ(status, 0);
        for (int c = 0; c < layout.channels; ++c) {
            const double f = toneOf(c);
            // Channel 0 is the first candidate and each further channel replaces it only if it
            // holds more of the tone. Comparing channels with each other needs no absolute
            // threshold, so the level changes a lossy codec makes don't matter.
            int loudest = 0;
            for (int o = 1; o < layout.channels; ++o)
                if (power(samples, layout.channels, o, f, 48000) > power(samples, layout.channels, loudest, f, 48000))
                    loudest = o;
            EXPECT_EQ(loudest, layout.decodedChannel[size_t(c)]) << "the tone of input channel " << c;
        }
    }
}

// Exports the same input twice, raw and as WAVE, then unpacks the WAVE file with ffmpeg and
// compares the two byte for byte. Both runs must share the same settings, or the streams would
// differ for reasons unrelated to the bursts.
TEST_F(Ac3host, WaveExportCarriesTheRawExportInBursts) {
    const std::string in = dir.path("in.wav"), raw = dir.path("raw.ac3"), wave = dir.path("burst.ac3");
    writeTones(in, 48000, 6, {FL, FR, FC, LF, BL, BR}, 0.7);
    const std::string sets = " --set AudioCodingMode=3/2 --set DataRate=384 --set BitStreamMode=2";
    ASSERT_EQ(ac3host("export " + quoted(in) + " " + quoted(raw) + sets).status, 0);
    const Outcome run = ac3host("export " + quoted(in) + " " + quoted(wave) + " --wave" + sets);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string renamed = dir.path("burst.wav");
    // The name asked for ends in .ac3, but a WAVE export is expected under .wav. The tool has to
    // change the extension, leave nothing at the first name and say which name it used.
    EXPECT_FALSE(std::filesystem::exists(wave));
    ASSERT_TRUE(std::filesystem::exists(renamed));
    EXPECT_NE(run.out.find("burst.wav"), std::string::npos);

    const std::vector<uint8_t> bytes = read_file(renamed);
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    // Guards the reads at 4 and 40, and makes sure that there is data after the 44-byte header.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(u32(4), bytes.size() - 8);    // RIFF size
    EXPECT_EQ(u32(40), bytes.size() - 44);  // data size
    // A burst takes the time of the frame it carries: 1536 samples of 16-bit stereo, or 1536 * 4 =
    // 6144 bytes. The data must consist of whole bursts.
    EXPECT_EQ((bytes.size() - 44) % 6144, 0u);

    EXPECT_EQ(ffprobe_stream(renamed).at("codec_name"), "ac3");
    int status = 0;
    // "-c copy" takes the frames out of the bursts without decoding them, so the copy can be
    // compared exactly with the raw export.
    run_command("ffmpeg -v error -nostdin -i " + quoted(renamed) + " -c copy -f ac3 -y " +
                    quoted(dir.path("copy.ac3")) + " 2>&1",
                &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(read_file(dir.path("copy.ac3")), read_file(raw));
}

TEST_F(Ac3host, InfoDescribesTheStream) {
    const std::string in = dir.path("in.wav"), out = dir.path("out.ac3");
    writeTones(in, 48000, 6, {}, 0.2);
    ASSERT_EQ(
        ac3host("export " + quoted(in) + " " + quoted(out) +
                " --set AudioCodingMode=3/2 --set LFEEnable=1 --set DataRate=448 --set AudioProductionInfoOnOff=0")
            .status,
        0);
    const Outcome ours = ac3host("info " + quoted(out));
    EXPECT_EQ(ours.status, 0);
    // The whole text is compared, so any added or reordered line fails. The frame size follows
    // from the rate: 448000 bit/s for 1536 / 48000 s is 14336 bits, or 1792 bytes. With the
    // production information switched off, no line for it is expected.
    EXPECT_EQ(ours.out, "Frame Size:  1792 bytes    Type:  Non-Intel (0x0B)\n"
                        "Audio Coding Mode: 3/2 (L, C, R, SL, SR) LFE\n"
                        "Stream Mode: Main Audio Service: Complete Main\n"
                        "Dialog Normalization: -27 dB\n"
                        "Data Rate: 448 kbps\n"
                        "Center Mix: 0.707 (-3dB)    Surround Mix: 0.707 (-3dB)\n"
                        "Copyright: On         Original: On\n");

    // A stream of another encoder.
    int status = 0;
    // The sine source is mono, so "-ac 2" is what makes this a 2/0 stream.
    run_command("ffmpeg -v error -nostdin -f lavfi -i sine=440:d=0.2 -ac 2 -ar 44100 -c:a ac3 -b:a 192k -f ac3 -y " +
                    quoted(dir.path("other.ac3")) + " 2>&1",
                &status);
    ASSERT_EQ(status, 0);
    const Outcome other = ac3host("info " + quoted(dir.path("other.ac3")));
    EXPECT_EQ(other.status, 0);
    // Only the mode and rate given on the command line are checked here, as the other fields
    // depend on ffmpeg's own defaults.
    EXPECT_NE(other.out.find("Audio Coding Mode: 2/0 (L, R)\n"), std::string::npos) << other.out;
    EXPECT_NE(other.out.find("Data Rate: 192 kbps"), std::string::npos) << other.out;

    const Outcome refused = ac3host("info " + quoted(in));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("no AC-3 frame"), std::string::npos) << refused.out;
}

TEST_F(Ac3host, ParametersAndPresets) {
    const Outcome list = ac3host("params");
    ASSERT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("AudioCodingMode"), std::string::npos);
    EXPECT_NE(list.out.find("DataRate"), std::string::npos);
    EXPECT_NE(list.out.find("(448 kbit/s)"), std::string::npos) << list.out;
    // One line for each of the 23 parameters, the same number of values a program in the preset
    // bank holds.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 23);

    const std::string in = dir.path("in.wav"), preset = dir.path("p.bin");
    writeTones(in, 48000, 2, {}, 0.2);
    ASSERT_EQ(ac3host("export " + quoted(in) + " " + quoted(dir.path("a.ac3")) +
                      " --set AudioCodingMode=2/0 --set DataRate=256 --save-preset " + quoted(preset))
                  .status,
              0);
    const Outcome restored = ac3host("params --preset " + quoted(preset));
    EXPECT_NE(restored.out.find("(256 kbit/s)"), std::string::npos) << restored.out;
    EXPECT_NE(restored.out.find("(2/0)"), std::string::npos) << restored.out;
    // No --set is given here, so the 256 kbit/s found below can only have come from the preset.
    ASSERT_EQ(ac3host("export " + quoted(in) + " " + quoted(dir.path("b.ac3")) + " --preset " + quoted(preset)).status,
              0);
    EXPECT_EQ(ffprobe_stream(dir.path("b.ac3")).at("bit_rate"), "256000");

    const struct {
        const char* arguments;
        const char* message;
    } refusals[] = {
        {"params --set NoSuchParameter=1", "no encoder parameter NoSuchParameter"},
        {"params --set DataRate=fast", "DataRate=fast"},
        {"params --set DataRate=441", "no AC-3 data rate"},
        {"params --set AudioCodingMode=9", "out of range"},
        // Stepped parameters take their steps or labels only, and only the modes and rates A/52 has.
        {"params --set LFEEnable=0.5", "between the parameter's steps"},
        {"params --set AudioCodingMode=7", "out of range"},
        {"params --set DataRate=16", "out of range"},
        {"params --set DialogNormalisation=2.5", "between the parameter's steps"},
        {"params --set RoomType=Large", "not a value of this parameter"},
        {"params --set DataRate", "NAME=VALUE"},
        {"params --bogus", "unknown option --bogus"},
    };
    for (const auto& r : refusals) {
        const Outcome run = ac3host(r.arguments);
        EXPECT_EQ(run.status, 1) << r.arguments;
        EXPECT_NE(run.out.find(r.message), std::string::npos) << r.arguments << ": " << run.out;
        // A refusal is a single line, with no usage text or second message after it.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
    // Labels and steps that are taken.
    const Outcome labels = ac3host("params --set LFEEnable=Off --set ByteOrder='Timestamp SMPTE' --set TimeStamp=3600.5"
                                   " --set 90DegrPhaseShiftOnOff=On");
    ASSERT_EQ(labels.status, 0) << labels.out;
    // Labels are stored as their step, so Off becomes 0 and 'Timestamp SMPTE' becomes 2. The
    // single quotes keep that label one argument in the shell. TimeStamp takes 3600.5 where
    // LFEEnable refuses 0.5, as it isn't tied to whole steps.
    for (const char* line : {"LFEEnable                          0\n", "ByteOrder                          2\n",
                             "TimeStamp                          3600.5\n", "90DegrPhaseShiftOnOff              1\n"})
        EXPECT_NE(labels.out.find(line), std::string::npos) << line << labels.out;

    // A bank is checked for what it can be checked for: its size, each value inside its parameter's range,
    // each program name ended.
    const std::vector<uint8_t> good = read_file(preset);
    // A bank is 10 programs of 156 bytes, each with 23 four-byte floats (92 bytes) followed by a
    // 64-byte name. The offsets below rely on this layout.
    ASSERT_EQ(good.size(), 1560u);
    // Each bad bank keeps the right size, so it gets past the size check, and the two copies of
    // the good bank each carry a single defect.
    std::vector<uint8_t> random(good.size()), outOfRange = good, unended = good;
    // A fixed multiplicative sequence rather than a random generator, so that every run tests the
    // same bytes.
    for (size_t i = 0; i < random.size(); ++i) random[i] = uint8_t((i * 2654435761u) >> 9);
    const uint8_t ninetyNine[4] = {0x42, 0xC6, 0x00, 0x00};            // 99.0 as a big-endian float
    // Program 4 starts at 3 * 156 and DataRate is its third float, which puts the change at byte
    // 476.
    std::copy_n(ninetyNine, 4, outOfRange.begin() + 3 * 156 + 2 * 4);  // program 4's DataRate
    // Fills bytes 1184 to 1247, the whole name field of program 8, so no terminating zero is left
    // in it. Program 9 starts at 1248 and stays as it was.
    std::fill_n(unended.begin() + 7 * 156 + 92, 64, 'x');              // program 8's name
    const struct {
        const char* name;
        // The first row binds this to the temporary that read_file returns. Brace initialisation
        // of an aggregate extends that temporary's life to the array's, but giving the struct a
        // constructor would end this and leave the reference dangling.
        const std::vector<uint8_t>& bytes;
        const char* message;
    } banks[] = {
        {"in.wav", read_file(in), "wrong size"},
        {"random", random, "not a program bank"},
        {"out of range", outOfRange, "program 4 holds 99 for DataRate, outside 0 to 18"},
        {"unended", unended, "program 8 has a name without its end"},
    };
    for (const auto& b : banks) {
        write_file(dir.path("bad.bank"), b.bytes);
        const Outcome run = ac3host("params --preset " + quoted(dir.path("bad.bank")));
        EXPECT_EQ(run.status, 1) << b.name;
        EXPECT_NE(run.out.find(b.message), std::string::npos) << b.name << ": " << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
}

// An export that would carry none of the input's channels is refused, while one that loses only
// some goes ahead with a warning that names them. The last row makes sure that a complete export
// gives no warning.
TEST_F(Ac3host, TheChannelsAModeLeavesOutAreSaid) {
    const struct {
        const char* name;
        int channels;
        std::vector<int> map;
        const char* sets;
        int status;
        const char* said;  // after "ac3host: " (a refusal) or "ac3host: warning: " and the input; empty: nothing
    } rows[] = {
        {"mono as 2/0",
         1,
         {},
         "AudioCodingMode=2/0 LFEEnable=0",
         1,
         "coding mode 2/0 (L R) carries none of its channels (C)"},
        {"stereo as 1/0",
         2,
         {},
         "AudioCodingMode=1/0 LFEEnable=0",
         1,
         "coding mode 1/0 (C) carries none of its channels (L R)"},
        {"quad as 3/0",
         4,
         {FL, FR, BL, BR},
         "AudioCodingMode=3/0 LFEEnable=0",
         0,
         "coding mode 3/0 (L C R) has no place for its Ls Rs, which the export leaves out"},
        {"5.1 without LFE",
         6,
         {FL, FR, FC, LF, SL, SR},
         "AudioCodingMode=3/2 LFEEnable=0",
         0,
         "coding mode 3/2 (L C R Ls Rs) has no place for its LFE, which the export leaves out"},
        {"5.1 whole", 6, {FL, FR, FC, LF, SL, SR}, "AudioCodingMode=3/2 LFEEnable=1", 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string in = dir.path("in.wav"), out = dir.path("out.ac3");
        writeTones(in, 48000, row.channels, row.map, 0.2);
        std::string sets;
        std::stringstream words(row.sets);
        for (std::string w; words >> w;) sets += " --set " + w;
        const Outcome run = ac3host("export " + quoted(in) + " " + quoted(out) + " --force" + sets);
        EXPECT_EQ(run.status, row.status) << run.out;
        if (*row.said) {
            // Built in full, with prefix and input path, so that a refusal worded as a warning, or
            // the reverse, fails.
            const std::string line = std::string("ac3host: ") + (row.status ? "" : "warning: ") + in + ": " + row.said;
            EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.out.find("ac3host:"), std::string::npos) << run.out;
        }
        // A refusal prints its one line. A successful export also prints one line, plus a second
        // when there is a warning.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + (row.status == 0 && *row.said)) << run.out;
        EXPECT_EQ(std::filesystem::exists(out), row.status == 0);
        // Otherwise a file from this row would still be there when a later row checks that its
        // refusal wrote nothing.
        std::filesystem::remove(out);
    }
}

TEST_F(Ac3host, AnInputShorterThanItsDataChunkSaysIsExportedAsFarAsItGoes) {
    const std::string in = dir.path("in.wav"), cut = dir.path("cut.wav"), out = dir.path("out.ac3");
    writeTones(in, 48000, 2, {}, 1.0);
    std::vector<uint8_t> bytes = read_file(in);
    // One second of 16-bit stereo at 48000 Hz is 192000 bytes after the 44-byte header. Half of
    // that, 96000, is a multiple of 4, so the cut falls between two frames. The header isn't
    // touched and still claims the full size.
    const size_t held = (bytes.size() - 44) / 2;
    bytes.resize(44 + held);
    write_file(cut, bytes);
    const Outcome run = ac3host("export " + quoted(cut) + " " + quoted(out) + " --set AudioCodingMode=2/0");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ac3host: warning: " + cut + ": its data chunk claims 192000 bytes, the file holds " +
                           std::to_string(held) + "; exported as far as the data goes"),
              std::string::npos)
        << run.out;
    // The frames cover what the file holds, not what it claims.
    const size_t frames = check_stream(read_file(out)).frames.size();
    // The 96000 bytes hold 24000 samples per channel, so 16 frames (24576 samples) are the fewest
    // that cover them. The upper bound allows up to 31 frames, and covering the claimed second
    // would take 32.
    EXPECT_GE(frames * 1536, held / 4);
    EXPECT_LT(frames * 1536, 48000u);
}

// The rate a mode raises a low data rate to, said by the export and by params, and the one the stream has.
TEST_F(Ac3host, ADataRateBelowTheModesLowestIsRaisedAndSaidSo) {
    // Each mode is asked for 56 kbit/s, and lowestKbps is what the stream must then have. For 1/0
    // that is 56 itself, the one row in which nothing is raised.
    const struct {
        const char* mode;
        int channels, lowestKbps;
    } rows[] = {{"1/0", 1, 56},  {"2/0", 2, 96},  {"3/0", 3, 128}, {"2/1", 3, 128},
                {"3/1", 4, 192}, {"2/2", 4, 192}, {"3/2", 5, 224}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        const std::string in = dir.path("in.wav"), out = dir.path("out.ac3");
        writeTones(in, 44100, row.channels, {}, 0.2);
        const std::string sets =
            std::string(" --set AudioCodingMode=") + row.mode + " --set LFEEnable=0 --set DataRate=56";
        const Outcome run = ac3host("export " + quoted(in) + " " + quoted(out) + " --force" + sets);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(ffprobe_stream(out).at("bit_rate"), std::to_string(row.lowestKbps * 1000));
        const std::string said = "the export uses " + std::to_string(row.lowestKbps) + " kbit/s";
        // Compares two truth values: the message must be there when the rate was raised and must
        // be missing when it wasn't.
        EXPECT_EQ(run.out.find(said) != std::string::npos, row.lowestKbps != 56) << run.out;
        const Outcome params = ac3host("params" + sets);
        // The closing bracket and newline are part of the match, so the 1/0 row also fails if a
        // note about a raised rate follows.
        const std::string shown = row.lowestKbps == 56 ? "(56 kbit/s)\n"
                                                       : "(56 kbit/s; " + std::string(row.mode) + " uses " +
                                                             std::to_string(row.lowestKbps) + " kbit/s)\n";
        EXPECT_NE(params.out.find(shown), std::string::npos) << params.out;
    }
}

TEST_F(Ac3host, ExistingOutputsAndBadInput) {
    const std::string in = dir.path("in.wav"), out = dir.path("out.ac3"), wave = dir.path("out.wav");
    writeTones(in, 48000, 2, {}, 0.2);
    std::ofstream(out) << "keep";
    std::ofstream(wave) << "keep";
    Outcome run = ac3host("export " + quoted(in) + " " + quoted(out));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("exists"), std::string::npos) << run.out;
    // Still the 4 bytes of "keep", so the refused export didn't touch the file.
    EXPECT_EQ(read_file(out).size(), 4u);
    // With the .ac3 file gone, only the existing out.wav can cause the next refusal.
    std::filesystem::remove(out);
    run = ac3host("export " + quoted(in) + " " + quoted(out) + " --wave");  // the name it would end with
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(read_file(wave).size(), 4u);
    run = ac3host("export " + quoted(in) + " " + quoted(out) + " --wave --force");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_GT(read_file(wave).size(), 44u);
    EXPECT_FALSE(std::filesystem::exists(out));

    const std::string slow = dir.path("22k.wav"), text = dir.path("notes.txt"), seven = dir.path("seven.wav");
    writeTones(slow, 22050, 2, {}, 0.1);
    writeTones(seven, 48000, 7, {}, 0.1, {100, 200, 300, 400, 500, 600, 700});
    std::ofstream(text) << "not audio";
    // Each input is refused for a different reason. The target doesn't exist beforehand, so
    // finding it afterwards would mean that a refused export had created it.
    for (const auto& [input, message] : std::vector<std::pair<std::string, std::string>>{
             {slow, "sample rate 22050"}, {seven, "channel count 7"}, {text, "not an audio file"}}) {
        const std::string target = dir.path("refused.ac3");
        run = ac3host("export " + quoted(input) + " " + quoted(target));
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST_F(Ac3host, AFailedExportLeavesNothingBehind) {
    const std::string in = dir.path("in.wav"), out = dir.path("full.ac3");
    // Long enough to pass the limit at any rate 2/0 allows: even its lowest, 96 kbit/s, makes
    // 24000 bytes in 2 s, against 16384.
    writeTones(in, 48000, 2, {}, 2.0);
    // A file-size limit of 16 KiB makes the writes fail part way (the signal is ignored, so write() reports it).
    for (const char* wave : {"", " --wave"}) {
        int status = 0;
        // The inner paths are quoted for the script and the whole script is quoted again for the
        // outer shell. Both the limit and the ignored signal pass from bash to the ac3host it
        // starts.
        const std::string output =
            run_command("bash -c " +
                            quoted("trap '' XFSZ; ulimit -f 16; " + quoted(kAc3host) + " export " + quoted(in) + " " +
                                   quoted(out) + " --set AudioCodingMode=2/0" + wave) +
                            " 2>&1",
                        &status);
        // Status 1 means that ac3host noticed the failed write and ended by itself; death by a
        // signal would give another status.
        EXPECT_EQ(status, 1) << output;
        EXPECT_FALSE(std::filesystem::exists(out)) << wave;
        // With --wave the output goes by the .wav name, so both names are checked after each run.
        EXPECT_FALSE(std::filesystem::exists(dir.path("full.wav"))) << wave;
    }
}

}  // namespace

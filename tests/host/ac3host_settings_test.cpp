// `ac3host settings` and `ac3host export --settings` as a user runs them: the settings the host keeps, saved
// with the encoder's bank and restored before an export, give the same file as the same choices given to the
// export directly; ffprobe (a black box) recognises what they ask for; refusals get one line.
#include "ac3host_run.h"
#include "tests/support/oracle.h"
#include "tests/support/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace ossra::test;

namespace {

void writeStereoTone(const std::string& path, int rate) {
    const int frames = rate / 4;
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (int t = 0; t < frames; ++t) {
        const auto s = int16_t(std::lround(8000 * std::sin(2 * M_PI * 440 * t / rate)));
        samples[size_t(2 * t)] = samples[size_t(2 * t + 1)] = s;
    }
    write_sound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2, samples.data(), size_t(frames));
}

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

class Ac3hostSettings : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(on_path("ffprobe")) << "ffprobe must be on PATH (scripts/setup installs it)";
        writeStereoTone(in48, 48000);
        writeStereoTone(in44, 44100);
    }
    void run(const std::string& arguments) {
        const Outcome r = ac3host(arguments);
        ASSERT_EQ(r.status, 0) << arguments << ": " << r.out;
    }

    TempDir dir;
    const std::string in48 = dir.path("in48.wav"), in44 = dir.path("in44.wav");
};

TEST_F(Ac3hostSettings, SavedSettingsExportAsTheSameChoicesGivenDirectly) {
    const std::string settings = dir.path("wave448.settings");
    run("settings --set AddWaveHeader=1 --set 'SampleRate=48 kHz' --set AudioCodingMode=2/0 --set DataRate=448"
        " --save " +
        quoted(settings));
    const std::string text = readText(settings);
    for (const char* line :
         {"AddWaveHeader integer 1\n", "AudioSampleRate float 48000\n", "AudioSampleSize integer 16\n",
          "AudioSampleFormat integer 1\n", "AC3EncoderPreset bytes "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // The settings make it a WAVE export; the name ends with ".wav" as for --wave.
    run("export " + quoted(in48) + " " + quoted(dir.path("kept.ac3")) + " --settings " + quoted(settings));
    run("export " + quoted(in48) + " " + quoted(dir.path("direct.ac3")) +
        " --wave --set AudioCodingMode=2/0 --set DataRate=448");
    EXPECT_FALSE(std::filesystem::exists(dir.path("kept.ac3")));
    const std::vector<uint8_t> kept = read_file(dir.path("kept.wav"));
    ASSERT_GT(kept.size(), 44u);
    EXPECT_EQ(kept, read_file(dir.path("direct.wav")));
    const auto stream = ffprobe_stream(dir.path("kept.wav"));
    EXPECT_EQ(stream.at("codec_name"), "ac3");
    EXPECT_EQ(stream.at("bit_rate"), "448000");

    // What the export is told besides applies on top of the settings.
    run("export " + quoted(in48) + " " + quoted(dir.path("over.ac3")) + " --settings " + quoted(settings) +
        " --set DataRate=192");
    run("export " + quoted(in48) + " " + quoted(dir.path("direct192.ac3")) +
        " --wave --set AudioCodingMode=2/0 --set DataRate=192");
    EXPECT_EQ(read_file(dir.path("over.wav")), read_file(dir.path("direct192.wav")));
}

TEST_F(Ac3hostSettings, APresetBecomesTheBankOfTheSettings) {
    const std::string preset = dir.path("p.bank"), settings = dir.path("p.settings");
    run("export " + quoted(in44) + " " + quoted(dir.path("a.ac3")) +
        " --set AudioCodingMode=2/0 --set DataRate=96 --save-preset " + quoted(preset));
    run("settings --preset " + quoted(preset) + " --set 'SampleRate=44.1 kHz' --save " + quoted(settings));
    EXPECT_NE(readText(settings).find("AddWaveHeader integer 0\n"), std::string::npos);
    run("export " + quoted(in44) + " " + quoted(dir.path("b.ac3")) + " --settings " + quoted(settings));
    EXPECT_EQ(read_file(dir.path("b.ac3")), read_file(dir.path("a.ac3")));
    EXPECT_EQ(ffprobe_stream(dir.path("b.ac3")).at("bit_rate"), "96000");
}

// A restored "AudioOriginTime" is the time code the export's time-stamp headers start from.
TEST_F(Ac3hostSettings, TheRestoredOriginTimeReachesTheTimeStampHeaders) {
    const std::string settings = dir.path("stamped.settings"), out = dir.path("stamped.ac3");
    run("settings --set ByteOrder=2 --set 'SampleRate=48 kHz' --save " + quoted(settings));
    std::ofstream(settings, std::ios::app) << "AudioOriginTime float 3600.5\n";
    run("export " + quoted(in48) + " " + quoted(out) + " --settings " + quoted(settings));
    const Outcome info = ac3host("info " + quoted(out));
    EXPECT_NE(info.out.find("Start of Frame: 01:00:00:15:00"), std::string::npos) << info.out;  // 30 frames/s
    // Told besides, the export's own time code holds.
    run("export " + quoted(in48) + " " + quoted(out) + " --force --settings " + quoted(settings) +
        " --set TimeStamp=60");
    EXPECT_NE(ac3host("info " + quoted(out)).out.find("Start of Frame: 00:01:00:00:00"), std::string::npos);
}

TEST_F(Ac3hostSettings, RefusalsGetOneLineAndLeaveNothing) {
    const std::string settings = dir.path("s.settings"), corrupt = dir.path("corrupt.settings");
    run("settings --set 'SampleRate=48 kHz' --save " + quoted(settings));
    std::ofstream(corrupt) << "Zelvor codec settings 1\nAddWaveHeader integer yes\n";
    const std::string wrongKind = dir.path("kind.settings"), randomBank = dir.path("random.settings");
    std::ofstream(wrongKind) << "Zelvor codec settings 1\nAudioSampleSize integer 16\nAddWaveHeader text 31\n";
    std::string random;
    for (int i = 0; i < 1560; ++i) random += "0123456789abcdef"[(i * 7919) % 16], random += "0123456789abcdef"[i % 16];
    std::ofstream(randomBank) << "Zelvor codec settings 1\nAC3EncoderPreset bytes " << random << "\n";
    const std::string out = dir.path("out.ac3");
    const struct {
        std::string arguments;
        const char* message;
    } refusals[] = {
        {"settings --save " + quoted(settings), "exists"},
        {"settings --set 'SampleRate=96 kHz' --save " + quoted(dir.path("t")), "SampleRate takes"},
        {"settings --set AddWaveHeader=maybe --save " + quoted(dir.path("t")), "AddWaveHeader takes"},
        {"settings --set NoSuchParameter=1 --save " + quoted(dir.path("t")), "NoSuchParameter"},
        {"settings --set AddWaveHeader=1", "needs --save"},
        {"settings --wave --save " + quoted(dir.path("t")), "unknown option --wave"},
        {"export " + quoted(in44) + " " + quoted(out) + " --settings " + quoted(settings), "does not resample"},
        {"export " + quoted(in48) + " " + quoted(out) + " --settings " + quoted(corrupt), "line 2"},
        {"export " + quoted(in48) + " " + quoted(out) + " --settings " + quoted(wrongKind),
         "line 3: AddWaveHeader is of the kind integer, not text"},
        {"export " + quoted(in48) + " " + quoted(out) + " --settings " + quoted(randomBank), "not a program bank"},
        {"export " + quoted(in48) + " " + quoted(out) + " --settings " + quoted(in48), "no settings file"},
        {"export " + quoted(in48) + " " + quoted(out) + " --settings " + quoted(dir.path("none")), "cannot read"},
    };
    for (const auto& r : refusals) {
        const Outcome o = ac3host(r.arguments);
        EXPECT_EQ(o.status, 1) << r.arguments;
        EXPECT_NE(o.out.find(r.message), std::string::npos) << r.arguments << ": " << o.out;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(dir.path("t")));

    run("settings --set AddWaveHeader=1 --save " + quoted(settings) + " --force");
    EXPECT_NE(readText(settings).find("AddWaveHeader integer 1\n"), std::string::npos);
}

}  // namespace

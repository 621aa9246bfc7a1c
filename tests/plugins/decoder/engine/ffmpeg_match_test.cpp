// Streams from an independent encoder (ffmpeg, a black box) decode as ffmpeg's own decoder decodes them: per
// channel, aligned, within what the two decoders' different dither allows, in the right channel order.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <string>

#include "audio_files.h"
#include "plugins/decoder/engine/tools/ac3_file_reader.h"
#include "tests/support/tone_power.h"

namespace ossra::dec::test {
namespace {

struct Case {
    const char* layout;  // ffmpeg channel layout
    int acmod;
    int lfeon;
    int rate;
    int kbps;
    double min_snr_db;  // against ffmpeg's decoding, every channel
};

constexpr double kLfeMinSnrDb = 120;

double tone_hz(int channel) { return 400.0 * (channel + 1) + 130.0; }

// A tone per channel, each its own frequency, over faint noise so that every quantiser and the dither get
// used. Channels are in the layout's WAVE order.
Sound test_signal(int channels, int rate, int lfe_index) {
    Sound s;
    s.rate = rate;
    s.channels = channels;
    const size_t frames = static_cast<size_t>(rate);  // one second
    s.samples.resize(frames * channels);
    uint32_t noise = 12345;
    for (size_t n = 0; n < frames; ++n) {
        for (int c = 0; c < channels; ++c) {
            const double f = c == lfe_index ? 50.0 : tone_hz(c);
            noise = noise * 1664525u + 1013904223u;
            const double white = (static_cast<int32_t>(noise) / 2147483648.0) * 0.0003;
            s.samples[n * channels + c] = 0.3 * std::sin(2 * std::numbers::pi * f * n / rate) + white;
        }
    }
    return s;
}

std::string name_of(const Case& c) {
    std::string n = std::string(c.layout) + "_" + std::to_string(c.rate) + "_" + std::to_string(c.kbps);
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

class FfmpegMatch : public ::testing::TestWithParam<Case> {};

TEST_P(FfmpegMatch, DecodesLikeFfmpeg) {
    const Case& c = GetParam();
    const std::vector<int> slots = tools::wave_slots(c.acmod, c.lfeon);
    const int channels = static_cast<int>(slots.size());
    int lfe_index = -1;
    std::vector<int> map;
    for (int ch = 0; ch < channels; ++ch) {
        static const int ids[6] = {SF_CHANNEL_MAP_LEFT,      SF_CHANNEL_MAP_CENTER,     SF_CHANNEL_MAP_RIGHT,
                                   SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT, SF_CHANNEL_MAP_LFE};
        map.push_back(c.acmod == 4 || c.acmod == 5 ? (slots[ch] == 3 ? SF_CHANNEL_MAP_REAR_CENTER : ids[slots[ch]])
                                                   : ids[slots[ch]]);
        if (slots[ch] == 5) lfe_index = ch;
    }
    const std::string base = work_dir() + "/" + name_of(c);
    write_wave(base + "_in.wav", test_signal(channels, c.rate, lfe_index), map);
    ASSERT_TRUE(ossra::test::on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    const std::string ffmpeg = "ffmpeg -nostdin -hide_banner -loglevel error -y -i ";
    int status = 0;
    ossra::test::run_command(ffmpeg + base + "_in.wav -c:a ac3 -dialnorm -31 -b:a " + std::to_string(c.kbps) +
                                 "k -ar " + std::to_string(c.rate) + " " + base + ".ac3",
                             &status);
    ASSERT_EQ(status, 0);
    ossra::test::run_command(ffmpeg + base + ".ac3 -c:a pcm_f32le " + base + "_ref.wav", &status);
    ASSERT_EQ(status, 0);

    tools::DecodedStream ours;
    std::string error;
    ASSERT_TRUE(tools::decode_stream(ossra::test::read_file(base + ".ac3"), ours, error)) << error;
    EXPECT_EQ(ours.acmod, c.acmod);
    EXPECT_EQ(ours.lfeon, c.lfeon);
    EXPECT_EQ(ours.sample_rate, c.rate);
    EXPECT_EQ(ours.bad_frames, 0);
    const Sound ref = read_sound(base + "_ref.wav");
    ASSERT_EQ(ref.channels, channels);
    ASSERT_EQ(ref.frames(), ours.slots[slots[0]].size());

    for (int ch = 0; ch < channels; ++ch) {
        const std::vector<double>& x = ours.slots[slots[ch]];
        double signal = 0, error_power = 0;
        for (size_t n = 0; n < x.size(); ++n) {
            const double r = ref.at(n, ch);
            signal += r * r;
            error_power += (x[n] - r) * (x[n] - r);
        }
        const double snr = 10 * std::log10(signal / std::max(error_power, 1e-30));
        EXPECT_GE(snr, ch == lfe_index ? kLfeMinSnrDb : c.min_snr_db) << "channel " << ch;
        RecordProperty("snr_ch" + std::to_string(ch), std::to_string(snr));
    }
    // Channel order: each of our channels carries its own tone, well above every other channel's.
    for (int ch = 0; ch < channels; ++ch) {
        if (ch == lfe_index) continue;  // the LFE is covered by the match above
        const std::vector<double>& x = ours.slots[slots[ch]];
        const double own = ossra::test::tone_power(x.data(), x.size(), 1, tone_hz(ch), c.rate);
        for (int other = 0; other < channels; ++other) {
            if (other == ch || other == lfe_index) continue;
            EXPECT_GT(own, 1000 * ossra::test::tone_power(x.data(), x.size(), 1, tone_hz(other), c.rate))
                << "channel " << ch << " carries channel " << other << "'s tone";
        }
    }
}

// Every coding mode with and without LFE (ffmpeg cannot encode 2/2 with LFE), every sample rate, low, middle
// and highest data rates.
// Bounds: measured against ffmpeg's decoding less 5 dB. Both decoders dither zero-bit mantissas with
// different generators (and amplitudes), so the bound falls with the data rate; the LFE is never dithered.
const Case kCases[] = {
    {"mono", 1, 0, 48000, 96, 55},       {"FC+LFE", 1, 1, 48000, 96, 55},        {"stereo", 2, 0, 48000, 192, 55},
    {"2.1", 2, 1, 48000, 192, 55},       {"3.0", 3, 0, 48000, 256, 55},          {"3.1", 3, 1, 48000, 256, 55},
    {"3.0(back)", 4, 0, 48000, 256, 55}, {"FL+FR+LFE+BC", 4, 1, 48000, 256, 55}, {"4.0", 5, 0, 48000, 320, 55},
    {"4.1", 5, 1, 48000, 320, 55},       {"quad", 6, 0, 48000, 320, 55},         {"5.0", 7, 0, 48000, 384, 55},
    {"5.1", 7, 1, 48000, 448, 50},       {"mono", 1, 0, 32000, 32, 60},          {"mono", 1, 0, 44100, 640, 100},
    {"stereo", 2, 0, 48000, 64, 40},     {"stereo", 2, 0, 44100, 128, 55},       {"stereo", 2, 0, 32000, 640, 100},
    {"5.1", 7, 1, 48000, 640, 55},       {"5.1", 7, 1, 44100, 448, 50},          {"5.1", 7, 1, 32000, 224, 44},
};

INSTANTIATE_TEST_SUITE_P(Streams, FfmpegMatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return name_of(info.param); });

}  // namespace
}  // namespace ossra::dec::test

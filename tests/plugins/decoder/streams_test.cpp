// Streams of an independent encoder (ffmpeg, a black box) and of our own decode through the plug-in's entry
// record as ffmpeg's decoder decodes them: per channel, aligned, within what the two decoders' different
// dither allows, and in the plug-in's channel order (a tone of its own in every channel).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "audio_files.h"
#include "decoder_host.h"
#include "tests/support/oracle.h"
#include "tests/support/tone_power.h"

namespace decoder_test {
namespace {

using ossra::dec::test::Sound;
using ossra::test::quoted;
using ossra::test::run_command;

// Channel roles in the plug-in's output order and their WAVE channel-map ids.
enum Role { kL, kC, kR, kS, kLs, kRs, kLfe };
constexpr int kRoleWaveId[] = {SF_CHANNEL_MAP_LEFT,        SF_CHANNEL_MAP_CENTER,    SF_CHANNEL_MAP_RIGHT,
                               SF_CHANNEL_MAP_REAR_CENTER, SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT,
                               SF_CHANNEL_MAP_LFE};
// Rank of each role in a WAVE file's channel order: L, R, C, LFE, then the surrounds.
constexpr int kRoleWaveRank[] = {0, 2, 1, 4, 4, 5, 3};

constexpr int kFullBandwidth[8] = {2, 1, 2, 3, 3, 4, 4, 5};

std::vector<Role> outputRoles(int acmod, int lfeon) {
    static const std::vector<Role> modes[8] = {{kL, kR},           {kC},
                                               {kL, kR},           {kL, kC, kR},
                                               {kL, kR, kS},       {kL, kC, kR, kS},
                                               {kL, kR, kLs, kRs}, {kL, kC, kR, kLs, kRs}};
    std::vector<Role> roles = modes[acmod];
    if (lfeon) roles.push_back(kLfe);
    return roles;
}

// WAVE channel index of each output.
std::vector<int> wavePositions(const std::vector<Role>& roles) {
    std::vector<int> positions;
    for (Role r : roles) {
        positions.push_back(static_cast<int>(std::count_if(
            roles.begin(), roles.end(), [&](Role other) { return kRoleWaveRank[other] < kRoleWaveRank[r]; })));
    }
    return positions;
}

double toneHz(int waveChannel, bool lfe) { return lfe ? 60.0 : 470.0 + 610.0 * waveChannel; }

// A tone per channel over faint noise, so that every quantiser and the dither are used.
Sound testSignal(const std::vector<Role>& roles, int rate, size_t samples) {
    const std::vector<int> position = wavePositions(roles);
    Sound s;
    s.rate = rate;
    s.channels = static_cast<int>(roles.size());
    s.samples.resize(samples * s.channels);
    uint32_t noise = 20240611;
    for (size_t n = 0; n < samples; ++n) {
        for (size_t j = 0; j < roles.size(); ++j) {
            noise = noise * 1664525u + 1013904223u;
            const double f = toneHz(position[j], roles[j] == kLfe);
            s.samples[n * s.channels + position[j]] =
                0.3 * std::sin(2 * std::numbers::pi * f * static_cast<double>(n) / rate) +
                0.0003 * static_cast<int32_t>(noise) / 2147483648.0;
        }
    }
    return s;
}

struct Case {
    int acmod, lfeon, rate, kbps;
    double minSnrDb;  // against ffmpeg's decoding, every full-bandwidth channel
};
constexpr double kLfeMinSnrDb = 115;  // the LFE is never dithered: only arithmetic differs (measured 123 dB)

std::string nameOf(const Case& c) {
    return "acmod" + std::to_string(c.acmod) + (c.lfeon ? "_lfe_" : "_") + std::to_string(c.rate) + "_" +
           std::to_string(c.kbps);
}

// Decodes a stream frame by frame through the plug-in, prepared as the codec module prepares it; per output
// the whole stream.
std::vector<std::vector<float>> decodeThroughPlugIn(const Bytes& stream, int channels, int rate) {
    DecoderBundle bundle;
    Decoder d = bundle.open();
    EXPECT_TRUE(d.prepare(channels, static_cast<float>(rate)));
    std::vector<std::vector<float>> decoded(channels);
    for (const Bytes& frame : splitFrames(stream)) {
        Outputs out;
        const Result r = d.decode(frame, out);
        EXPECT_EQ(r.produced, 1536);
        EXPECT_EQ(r.consumed, static_cast<int32_t>(frame.size()));
        for (int j = 0; j < channels; ++j)
            decoded[j].insert(decoded[j].end(), out.channel[j].begin(), out.channel[j].end());
        for (int j = channels; j < 6; ++j) EXPECT_TRUE(out.untouched(j));
    }
    bundle.close(d);
    return decoded;
}

// Decodes the AC-3 file with ffmpeg and through the plug-in and compares the two, output by output.
void expectLikeFfmpeg(const ossra::test::TempDir& dir, const std::string& ac3, const std::vector<Role>& roles, int rate,
                      double minSnrDb, const std::string& label = "") {
    const std::string ref = dir.path("ref.wav");
    int status = 0;
    run_command("ffmpeg -nostdin -hide_banner -loglevel error -y -i " + quoted(ac3) + " -c:a pcm_f32le " + quoted(ref),
                &status);
    ASSERT_EQ(status, 0);
    const std::vector<int> position = wavePositions(roles);
    const auto ours = decodeThroughPlugIn(ossra::test::read_file(ac3), static_cast<int>(roles.size()), rate);
    const Sound theirs = ossra::dec::test::read_sound(ref);
    ASSERT_EQ(theirs.channels, static_cast<int>(roles.size()));
    ASSERT_EQ(theirs.frames(), ours[0].size());

    for (size_t j = 0; j < roles.size(); ++j) {
        double signal = 0, error = 0;
        for (size_t n = 0; n < ours[j].size(); ++n) {
            const double r = theirs.at(n, position[j]);
            signal += r * r;
            error += (ours[j][n] - r) * (ours[j][n] - r);
        }
        const double snr = 10 * std::log10(signal / std::max(error, 1e-30));
        EXPECT_GE(snr, roles[j] == kLfe ? kLfeMinSnrDb : minSnrDb) << "output " << j;
        testing::Test::RecordProperty("snr" + label + "_output" + std::to_string(j), std::to_string(snr));
    }
    for (size_t j = 0; j < roles.size(); ++j) {
        if (roles[j] == kLfe) continue;  // its tone lies below the others' band
        const double own = ossra::test::tone_power(ours[j].data(), ours[j].size(), 1, toneHz(position[j], false), rate);
        for (size_t k = 0; k < roles.size(); ++k) {
            if (k == j || roles[k] == kLfe) continue;
            EXPECT_GT(own, 1000 * ossra::test::tone_power(ours[j].data(), ours[j].size(), 1, toneHz(position[k], false),
                                                          rate))
                << "output " << j << " carries the tone of output " << k;
        }
    }
}

class FfmpegStreams : public testing::TestWithParam<Case> {};

TEST_P(FfmpegStreams, DecodeLikeFfmpegInTheirOwnChannelOrder) {
    const Case& c = GetParam();
    ASSERT_TRUE(ossra::test::on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    const std::vector<Role> roles = outputRoles(c.acmod, c.lfeon);
    const std::vector<int> position = wavePositions(roles);
    std::vector<int> channelMap(roles.size());
    for (size_t j = 0; j < roles.size(); ++j) channelMap[position[j]] = kRoleWaveId[roles[j]];

    ossra::test::TempDir dir;
    const std::string in = dir.path("in.wav"), ac3 = dir.path("stream.ac3");
    ossra::dec::test::write_wave(in, testSignal(roles, c.rate, c.rate), channelMap);
    int status = 0;
    run_command("ffmpeg -nostdin -hide_banner -loglevel error -y -i " + quoted(in) + " -c:a ac3 -dialnorm -31 -b:a " +
                    std::to_string(c.kbps) + "k " + quoted(ac3),
                &status);
    ASSERT_EQ(status, 0);
    expectLikeFfmpeg(dir, ac3, roles, c.rate, c.minSnrDb);
}

// Every coding mode with and without LFE (ffmpeg does not encode 2/2 with LFE), every sample rate, low,
// middle and high data rates. Bounds: measured less 5 dB; they fall with the data rate, since both decoders
// dither zero-bit mantissas, each with its own generator.
const Case kCases[] = {
    {1, 0, 48000, 96, 55},  {1, 1, 44100, 112, 54}, {2, 0, 48000, 192, 58}, {2, 1, 32000, 160, 54},
    {3, 0, 44100, 224, 54}, {3, 1, 48000, 256, 55}, {4, 0, 48000, 256, 55}, {4, 1, 32000, 256, 52},
    {5, 0, 44100, 320, 52}, {5, 1, 48000, 320, 49}, {6, 0, 32000, 320, 51}, {7, 0, 48000, 384, 50},
    {7, 1, 48000, 448, 50}, {7, 1, 44100, 640, 49}, {7, 1, 32000, 192, 44}, {2, 0, 44100, 64, 43},
    {1, 0, 32000, 32, 62},  {2, 0, 48000, 640, 91},
};

INSTANTIATE_TEST_SUITE_P(PlugIn, FfmpegStreams, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return nameOf(info.param); });

// Our own encoder's streams (through its command-line driver), every sample rate and coding mode with and
// without LFE, each at the mode's lowest data rate, a middle one and 640 kbit/s.
struct Mode {
    int fscod, acmod;
};

class OwnEncoderStreams : public testing::TestWithParam<Mode> {};

TEST_P(OwnEncoderStreams, DecodeLikeFfmpeg) {
    ASSERT_TRUE(ossra::test::on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    constexpr int kSampleRates[3] = {48000, 44100, 32000};
    constexpr int kLowestKbps[6] = {0, 56, 96, 128, 192, 224};  // by full-bandwidth channels
    constexpr int kA52Kbps[] = {56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
    const auto [fscod, acmod] = GetParam();
    const int rate = kSampleRates[fscod];
    std::vector<int> allowed;
    for (int kbps : kA52Kbps) {
        if (kbps >= kLowestKbps[kFullBandwidth[acmod]]) allowed.push_back(kbps);
    }
    ossra::test::TempDir dir;
    for (int lfeon = 0; lfeon < 2; ++lfeon) {
        // Bounds by data rate: measured less 5 dB. The lowest rates couple the multichannel modes, and the two
        // decoders' dither of zero-bit mantissas differs most there (measured down to 39 dB; undithered, 108 dB).
        const struct {
            int kbps;
            double minSnrDb;
        } tries[] = {{allowed.front(), 34}, {allowed[allowed.size() / 2], 49}, {640, 51}};
        for (const auto& [kbps, minSnrDb] : tries) {
            const std::string label = (lfeon ? "_lfe_" : "_") + std::to_string(kbps);
            SCOPED_TRACE("lfeon " + std::to_string(lfeon) + ", " + std::to_string(kbps) + " kbit/s");
            const std::vector<Role> roles = outputRoles(acmod, lfeon);
            const std::string in = dir.path("in.wav"), ac3 = dir.path("own.ac3");
            ossra::dec::test::write_wave(in, testSignal(roles, rate, 8 * 1536));
            int status = 0;
            run_command(quoted(ENGINE_ENCODE) + " " + quoted(in) + " " + quoted(ac3) + " --acmod " +
                            std::to_string(acmod) + " --lfe " + std::to_string(lfeon) + " --kbps " +
                            std::to_string(kbps) + " >/dev/null",
                        &status);
            ASSERT_EQ(status, 0);
            expectLikeFfmpeg(dir, ac3, roles, rate, minSnrDb, label);
        }
    }
}

std::vector<Mode> allModes() {
    std::vector<Mode> modes;
    for (int fscod = 0; fscod < 3; ++fscod) {
        for (int acmod = 0; acmod < 8; ++acmod) modes.push_back({fscod, acmod});
    }
    return modes;
}

INSTANTIATE_TEST_SUITE_P(PlugIn, OwnEncoderStreams, testing::ValuesIn(allModes()),
                         [](const testing::TestParamInfo<Mode>& info) {
                             return "fscod" + std::to_string(info.param.fscod) + "_acmod" +
                                    std::to_string(info.param.acmod);
                         });

}  // namespace
}  // namespace decoder_test

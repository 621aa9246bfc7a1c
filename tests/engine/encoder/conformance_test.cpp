// Streams independent decoders play: every sample rate and coding mode, with and without LFE, at the mode's
// lowest allowed data rate, a middle one and 640 kbit/s. Each stream must decode with strict checking and no
// message, pass the stream checker frame by frame, and come back with a sane SNR in every channel.
//
// The SNR is measured on a second independent decoder's output: the first corrupts the overlap of a few
// blocks around the first block in which its channels use different transform lengths.
#include <gtest/gtest.h>

#include <cinttypes>
extern "C" {
#include <a52dec/a52.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/frame_sizes.h"
#include "engine/encoder/mode_tables.h"
#include "tests/engine/encoder/engine_harness.h"
#include "tests/support/oracle.h"
#include "tests/support/stream_checker.h"

using namespace ossra::enc;
using namespace ossra::enc::test;
using namespace ossra::test;

namespace {

constexpr int kFrames = 8;
constexpr int kTransformDelay = 256;  // samples between our input and the decoder's output
constexpr int kChannelDelay = 380;    // what the modes with a centre or surround add (filters off)
const int kRates[] = {48000, 44100, 32000};

// Allowed data rates of a mode (those the bandwidth table gives an entry), lowest first.
std::vector<int> allowed_kbps(int fscod, int acmod) {
    std::vector<int> rates;
    const int column = acmod == 0 ? 0 : chanary[acmod];
    for (int i = 0; i < ossra::common::kFrameSizeCodes / 2; ++i)
        if (autobwtab(fscod, i, column) >= 0) rates.push_back(ossra::common::bitratetab[i]);
    return rates;
}

// Per slot: three tones inside the narrowest bandwidth and bursts of low-passed noise that make
// transients; the LFE gets two low tones.
void fill_programme(EngineHarness& h, int frame, int fs) {
    for (int s = 0; s < kSlots; ++s) {
        uint32_t seed = 12345u + 977u * s + 31u * frame;
        double lp1 = 0, lp2 = 0;
        for (int k = 0; k < kFrameSamples; ++k) {
            const double t = (frame * kFrameSamples + k) / static_cast<double>(fs);
            double v;
            if (s == 5) {
                v = 0.3 * std::sin(2 * M_PI * 45 * t) + 0.2 * std::sin(2 * M_PI * 95 * t);
            } else {
                v = 0.12 * std::sin(2 * M_PI * (220 + 110 * s) * t) + 0.08 * std::sin(2 * M_PI * (1250 + 300 * s) * t) +
                    0.05 * std::sin(2 * M_PI * (3100 + 170 * s) * t);
                seed = seed * 1664525u + 1013904223u;
                lp1 = 0.85 * lp1 + 0.15 * ((seed >> 8) / 8388608.0 - 1.0);
                lp2 = 0.85 * lp2 + 0.15 * lp1;
                const bool burst = ((frame * kFrameSamples + k) / 700 + s) % 5 == 0;
                v += (burst ? 1.0 : 0.05) * lp2;
            }
            h.pcm[s][k] = v;
        }
    }
}

struct Decoded {
    std::string messages;
    int status = -1;
    size_t samples = 0;  // per channel
};

// The strict decode: its messages, its exit status and how much it produced.
Decoded strict_decode(const TempDir& dir, const std::vector<uint8_t>& stream, int channels) {
    const std::string in = dir.path("stream.ac3"), out = dir.path("decoded.raw"), log = dir.path("log.txt");
    write_file(in, stream);
    Decoded d;
    run_command("ffmpeg -nostdin -hide_banner -v error -err_detect crccheck+bitstream+buffer+explode -f ac3 -i " +
                    quoted(in) + " -f f32le -y " + quoted(out) + " 2>" + quoted(log),
                &d.status);
    const auto text = read_file(log);
    d.messages.assign(text.begin(), text.end());
    d.samples = read_file(out).size() / sizeof(float) / channels;
    return d;
}

// The stream decoded by the library decoder in its coded channel order (the LFE first), no dynamic range,
// unit level; one vector per channel.
std::vector<std::vector<double>> library_decode(std::vector<uint8_t> stream, int acmod, int lfeon) {
    a52_state_t* state = a52_init(0);
    a52_dynrng(state, nullptr, nullptr);
    const int channels = chanary[acmod] + lfeon;
    std::vector<std::vector<double>> out(channels);
    for (size_t at = 0; at + 7 <= stream.size();) {
        int flags = 0, rate = 0, bitrate = 0;
        const int length = a52_syncinfo(&stream[at], &flags, &rate, &bitrate);
        if (length == 0 || at + length > stream.size()) break;
        flags = acmod | (lfeon ? A52_LFE : 0);
        sample_t level = 1;
        if (a52_frame(state, &stream[at], &flags, &level, 0) != 0) break;
        for (int blk = 0; blk < 6 && a52_block(state) == 0; ++blk) {
            const sample_t* samples = a52_samples(state);
            for (int c = 0; c < channels; ++c) out[c].insert(out[c].end(), samples + 256 * c, samples + 256 * (c + 1));
        }
        at += length;
    }
    a52_free(state);
    return out;
}

// Slots in the library decoder's order: the LFE first, then the coded order.
std::vector<int> library_order(int acmod, int lfeon) {
    std::vector<int> order;
    if (lfeon) order.push_back(5);
    for (int c = 0; c < chanary[acmod]; ++c) order.push_back(chantab[acmod][c]);
    return order;
}

double snr_db(const std::vector<double>& input, const std::vector<double>& decoded, size_t delay) {
    double signal = 0, noise = 0;
    for (size_t k = delay; k < decoded.size(); ++k) {
        const double x = input[k - delay], e = decoded[k] - x;
        signal += x * x;
        noise += e * e;
    }
    return 10 * std::log10(signal / noise);
}

struct Mode {
    int fscod, acmod;
};

class Conformance : public ::testing::TestWithParam<Mode> {};

TEST_P(Conformance, DecodesStrictlyWithSaneSnr) {
    ASSERT_TRUE(on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    const auto [fscod, acmod] = GetParam();
    const auto rates = allowed_kbps(fscod, acmod);
    ASSERT_FALSE(rates.empty());
    const int tried[] = {rates.front(), rates[rates.size() / 2], 640};
    const double least_snr[] = {16.0, 24.0, 28.0};  // dB, by the rates tried (each some 5 dB below ours)
    TempDir dir;
    for (int lfeon = 0; lfeon < 2; ++lfeon) {
        for (int r = 0; r < 3; ++r) {
            const int kbps = tried[r];
            SCOPED_TRACE("fscod " + std::to_string(fscod) + " acmod " + std::to_string(acmod) + " lfe " +
                         std::to_string(lfeon) + " " + std::to_string(kbps) + " kbit/s");
            EngineHarness h(acmod, lfeon, fscod, kbps);
            h.set_filters(false, false, false);
            std::vector<std::vector<double>> input(kSlots);
            const auto stream = h.encode_frames(kFrames, [&](int f) {
                fill_programme(h, f, kRates[fscod]);
                for (int s = 0; s < kSlots; ++s) input[s].insert(input[s].end(), h.pcm[s].begin(), h.pcm[s].end());
            });
            ASSERT_EQ(h.last.status, kStatusOk);

            const StreamReport report = check_stream(stream);
            ASSERT_EQ(report.frames.size(), static_cast<size_t>(kFrames));
            EXPECT_TRUE(report.ok()) << report.errors.front();

            const int channels = chanary[acmod] + lfeon;
            const Decoded d = strict_decode(dir, stream, channels);
            EXPECT_EQ(d.status, 0);
            EXPECT_EQ(d.messages, "");
            EXPECT_EQ(d.samples, static_cast<size_t>(kFrames * kFrameSamples));

            const auto decoded = library_decode(stream, acmod, lfeon);
            const auto order = library_order(acmod, lfeon);
            const size_t delay = kTransformDelay + (acmod >= 3 ? kChannelDelay : 0);
            for (int c = 0; c < channels; ++c) {
                ASSERT_EQ(decoded[c].size(), static_cast<size_t>(kFrames * kFrameSamples));
                const double snr = snr_db(input[order[c]], decoded[c], delay);
                EXPECT_GT(snr, least_snr[r]) << "coded channel " << c << " (slot " << order[c] << ")";
            }
        }
    }
}

std::vector<Mode> all_modes() {
    std::vector<Mode> modes;
    for (int fscod = 0; fscod < 3; ++fscod)
        for (int acmod = 0; acmod < 8; ++acmod) modes.push_back({fscod, acmod});
    return modes;
}

INSTANTIATE_TEST_SUITE_P(EveryRateAndMode, Conformance, ::testing::ValuesIn(all_modes()), [](const auto& info) {
    return "fscod" + std::to_string(info.param.fscod) + "_acmod" + std::to_string(info.param.acmod);
});

}  // namespace

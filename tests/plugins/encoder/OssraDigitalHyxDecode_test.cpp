// The encoder plug-in's streams through an independent decoder (ffmpeg, a black box, strict checking):
// every coding mode with and without LFE at every sample rate and the data rates of each mode; each input
// channel in its output channel, with the default and with the codec module's typed arrangement; the decoded
// signal lined up with the input, nothing lost at the start or the end; unconnected channels silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/plugins/encoder/encoder_host.h"
#include "tests/support/oracle.h"
#include "tests/support/stream_checker.h"

using namespace encoder_test;
using namespace ossra::test;

namespace {

using namespace ossra_encoder;  // the parameter indexes

enum Slot { L, C, R, Ls, Rs, Lfe };

struct Mode {
    int acmod, lfeon;
};

// Full-bandwidth slots of each acmod, and the lowest data rate (kbit/s) A/52 decoders expect for them.
const std::vector<int> kModeSlots[8] = {{},         {C},           {L, R},         {L, C, R},
                                        {L, R, Ls}, {L, C, R, Ls}, {L, R, Ls, Rs}, {L, C, R, Ls, Rs}};
const int kFloorKbps[6] = {0, 56, 96, 128, 192, 224};

// Output channels as the decoder lays them out: L R C LFE, then the surrounds.
std::vector<int> decodedOrder(const Mode& m) {
    std::vector<int> order;
    for (int s : {L, R, C}) {
        if (std::count(kModeSlots[m.acmod].begin(), kModeSlots[m.acmod].end(), s)) order.push_back(s);
    }
    if (m.lfeon) order.push_back(Lfe);
    for (int s : {Ls, Rs}) {
        if (std::count(kModeSlots[m.acmod].begin(), kModeSlots[m.acmod].end(), s)) order.push_back(s);
    }
    return order;
}

// The input that feeds a slot: typed as the codec module types its inputs (L R C LFE Ls Rs), or untyped
// (then L C R Ls Rs LFE).
int inputOf(int slot, bool typed) {
    static const int typedInput[6] = {0, 2, 1, 4, 5, 3};
    return typed ? typedInput[slot] : slot;
}

int paramOfKbps(int kbps) { return static_cast<int>(std::find(kA52Rates, kA52Rates + 19, kbps) - kA52Rates) - 3; }

struct Decoded {
    int channels = 0;
    std::vector<std::vector<float>> pcm;
    std::string log;
    int status = -1;
};

Decoded decode(const Bytes& stream, const TempDir& dir, const std::string& name) {
    Decoded d;
    const std::string in = dir.path(name + ".ac3"), out = dir.path(name + ".f32");
    write_file(in, stream);
    d.log =
        run_command("ffmpeg -nostdin -v error -err_detect crccheck+bitstream+buffer+explode -drc_scale 0 -f ac3 -i " +
                        quoted(in) + " -f f32le -c:a pcm_f32le -y " + quoted(out) + " 2>&1",
                    &d.status);
    const auto info = ffprobe_stream(in, "ac3");  // a stream of a few frames is too short to probe
    d.channels = info.count("channels") ? std::stoi(info.at("channels")) : 0;
    const Bytes raw = read_file(out);
    if (d.channels == 0) return d;
    const size_t frames = raw.size() / 4 / d.channels;
    d.pcm.assign(d.channels, std::vector<float>(frames));
    for (size_t n = 0; n < frames; ++n)
        for (int c = 0; c < d.channels; ++c) std::memcpy(&d.pcm[c][n], &raw[4 * (n * d.channels + c)], 4);
    return d;
}

// Amplitude of the tone at `hz` in x[from..to) (correlation with a sine and a cosine).
double toneLevel(const std::vector<float>& x, double hz, double rate, size_t from, size_t to) {
    double s = 0, c = 0;
    for (size_t n = from; n < to; ++n) {
        s += x[n] * std::sin(2 * M_PI * hz * n / rate);
        c += x[n] * std::cos(2 * M_PI * hz * n / rate);
    }
    return 2 * std::hypot(s, c) / static_cast<double>(to - from);
}

class Decode : public testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        hostAnswers = HostAnswers{};
        ASSERT_TRUE(on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    }
    static void setMode(EncoderHost& host, const Mode& m, int kbps) {
        host.set(kAudioCodingMode, static_cast<float>(m.acmod - 1));
        host.set(kLfeEnable, static_cast<float>(m.lfeon));
        host.set(kDataRate, static_cast<float>(paramOfKbps(kbps)));
    }
    TempDir dir;
};

std::string modeName(const testing::TestParamInfo<Mode>& info) {
    return "acmod" + std::to_string(info.param.acmod) + (info.param.lfeon ? "_lfe" : "");
}

std::vector<Mode> allModes() {
    std::vector<Mode> modes;
    for (int acmod = 1; acmod <= 7; ++acmod)
        for (int lfeon = 0; lfeon < 2; ++lfeon) modes.push_back({acmod, lfeon});
    return modes;
}

}  // namespace

TEST_P(Decode, EveryFrameDecodesAtEveryRate) {
    const Mode m = GetParam();
    const int nfchans = static_cast<int>(kModeSlots[m.acmod].size());
    for (double rate : {48000.0, 44100.0, 32000.0}) {
        for (int kbps : {kFloorKbps[nfchans], 384, 640}) {
            EncoderHost host;
            setMode(host, m, kbps);
            host.set(kBitStreamMode, 1);
            host.set(kDialogNormalisation, 19);
            host.set(kRoomType, 1);
            host.set(kMixingLevel, 10);
            host.set(kCopyrightBit, 0);
            host.set(kOriginalBitStream, 1);
            host.prepare(rate, 6);
            Channels signal(6, std::vector<float>(5 * 1536 + 100));
            for (int c = 0; c < 6; ++c)
                for (size_t n = 0; n < signal[c].size(); ++n)
                    signal[c][n] = static_cast<float>(0.2 * std::sin(2 * M_PI * (200 + 450 * c) * n / rate) +
                                                      0.05 * std::sin(0.37 * n * n / rate));
            const Bytes stream = host.encode(signal, 1000);
            const std::string what =
                std::to_string(static_cast<int>(rate)) + " Hz, " + std::to_string(kbps) + " kbit/s";

            const auto report = check_stream(stream);
            ASSERT_TRUE(report.ok()) << what << ": " << (report.errors.empty() ? "" : report.errors[0]);
            EXPECT_EQ(report.frames.size(), 6u) << what;
            for (const auto& f : report.frames) {
                EXPECT_EQ(f.bsi.acmod, m.acmod);
                EXPECT_EQ(f.bsi.lfeon, m.lfeon);
                EXPECT_EQ(f.bsi.bsmod, 1);
                EXPECT_EQ(f.bsi.dialnorm, 20);
                EXPECT_EQ(f.bsi.audprodie, 1);
                EXPECT_EQ(f.bsi.mixlevel, 10);
                EXPECT_EQ(f.bsi.roomtyp, 1);
                EXPECT_EQ(f.bsi.copyrightb, 0);
                EXPECT_EQ(f.bsi.origbs, 1);
            }
            const Decoded d = decode(stream, dir, "matrix");
            EXPECT_EQ(d.status, 0) << what;
            EXPECT_EQ(d.log, "") << what;
            const auto info = ffprobe_stream(dir.path("matrix.ac3"), "ac3");
            EXPECT_EQ(info.at("sample_rate"), std::to_string(static_cast<int>(rate))) << what;
            EXPECT_EQ(d.channels, nfchans + m.lfeon) << what;
            EXPECT_EQ(info.at("bit_rate"), std::to_string(kbps * 1000)) << what;
        }
    }
}

TEST_P(Decode, EachInputInItsOutputChannel) {
    const Mode m = GetParam();
    const double tone[6] = {500, 1100, 1700, 2300, 2900, 70};  // per slot; the LFE's is below its cut-off
    const auto order = decodedOrder(m);
    for (bool typed : {false, true}) {
        EncoderHost host;
        setMode(host, m, 640);
        host.prepare(48000, 6, typed);
        Channels signal(6, std::vector<float>(8 * 1536));
        for (int s = 0; s < 6; ++s)
            for (size_t n = 0; n < signal[0].size(); ++n)
                signal[inputOf(s, typed)][n] = static_cast<float>(0.3 * std::sin(2 * M_PI * tone[s] * n / 48000));
        const Decoded d = decode(host.encode(signal), dir, "tones");
        ASSERT_EQ(d.log, "");
        ASSERT_EQ(d.channels, static_cast<int>(order.size()));
        for (size_t out = 0; out < order.size(); ++out) {
            const int slot = order[out];
            const auto& x = d.pcm[out];
            ASSERT_GE(x.size(), 8u * 1536);
            const double own = toneLevel(x, tone[slot], 48000, 1536, 7 * 1536);
            EXPECT_GT(own, 0.2) << (typed ? "typed" : "untyped") << ", output " << out << " (slot " << slot << ")";
            for (int other = 0; other < 6; ++other) {
                if (other == slot) continue;
                EXPECT_LT(toneLevel(x, tone[other], 48000, 1536, 7 * 1536), 0.01 * own)
                    << (typed ? "typed" : "untyped") << ", slot " << slot << " carries the tone of slot " << other;
            }
        }
    }
}

TEST_P(Decode, OutputLinesUpWithTheInput) {
    // An impulse at sample 3000 and one at the last input sample, in every channel; input filters and the
    // 90-degree shift off, no compression. Each decoded full-bandwidth channel peaks at the same samples.
    const Mode m = GetParam();
    const auto order = decodedOrder(m);
    const int32_t length = 7000;
    EncoderHost host;
    setMode(host, m, 640);
    host.set(kDcHighPass, 0);
    host.set(kBandwidthLowPass, 0);
    host.set(kPhaseShift90, 0);
    host.set(kCompressionPreset, 0);
    host.prepare(48000, 6);
    Channels signal(6, std::vector<float>(length));
    for (auto& c : signal) c[3000] = c[length - 1] = 0.8f;
    const Decoded d = decode(host.encode(signal, 1000), dir, "impulse");
    ASSERT_EQ(d.log, "");
    for (size_t out = 0; out < order.size(); ++out) {
        if (order[out] == Lfe) continue;  // its low-pass has a delay of its own
        const auto& x = d.pcm[out];
        ASSERT_GE(x.size(), static_cast<size_t>(length)) << "input lost at the end, output " << out;
        auto peak = [&x](size_t from, size_t to) {
            return static_cast<size_t>(std::max_element(x.begin() + from, x.begin() + to,
                                                        [](float a, float b) { return std::abs(a) < std::abs(b); }) -
                                       x.begin());
        };
        EXPECT_EQ(peak(1000, 5000), 3000u) << "output " << out;
        EXPECT_EQ(peak(5000, x.size()), static_cast<size_t>(length - 1)) << "output " << out;
        EXPECT_GT(std::abs(x[3000]), 0.4f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Decode, testing::ValuesIn(allModes()), modeName);

TEST(DecodeChannels, MonoExportCarriesTheInputInTheCentre) {
    hostAnswers = HostAnswers{};
    TempDir dir;
    EncoderHost host;
    host.set(kAudioCodingMode, 0);  // 1/0
    host.set(kLfeEnable, 0);
    host.set(kDataRate, 5);
    host.prepare(48000, 1);  // one input, typed left as the codec module types it
    Channels signal(1, std::vector<float>(6 * 1536));
    for (size_t n = 0; n < signal[0].size(); ++n)
        signal[0][n] = static_cast<float>(0.3 * std::sin(2 * M_PI * 1000 * n / 48000.0));
    const Decoded d = decode(host.encode(signal), dir, "mono");
    ASSERT_EQ(d.log, "");
    ASSERT_EQ(d.channels, 1);
    EXPECT_GT(toneLevel(d.pcm[0], 1000, 48000, 1536, 5 * 1536), 0.2);
}

TEST(DecodeChannels, AnUnconnectedChannelIsSilent) {
    // 3/2: the left-surround input carries a tone for three frames, then arrives as a null pointer.
    hostAnswers = HostAnswers{};
    TempDir dir;
    EncoderHost host;
    host.set(kDataRate, 15);
    host.set(kLfeEnable, 0);
    host.prepare(48000, 6);
    Channels signal(6, std::vector<float>(1536));
    Bytes stream, out;
    for (int block = 0; block < 8; ++block) {
        for (size_t n = 0; n < 1536; ++n)
            for (int c = 0; c < 6; ++c)
                signal[c][n] =
                    static_cast<float>(0.3 * std::sin(2 * M_PI * (400 + 300 * c) * (block * 1536 + n) / 48000.0));
        std::vector<const float*> in;
        for (const auto& c : signal) in.push_back(c.data());
        if (block >= 3) in[4] = nullptr;  // input 4 feeds Ls
        const int32_t produced = host.process(in, 1536, out);
        stream.insert(stream.end(), out.begin(), out.begin() + produced);
    }
    const int32_t produced = host.process({}, 0, out);
    stream.insert(stream.end(), out.begin(), out.begin() + produced);
    const Decoded d = decode(stream, dir, "unconnected");
    ASSERT_EQ(d.log, "");
    ASSERT_EQ(d.channels, 5);
    const auto& ls = d.pcm[3];  // L R C Ls Rs
    EXPECT_GT(toneLevel(ls, 1600, 48000, 0, 3 * 1536 - 400), 0.2);
    double rest = 0;
    for (size_t n = 3 * 1536 + 1000; n < ls.size(); ++n) rest = std::max(rest, static_cast<double>(std::abs(ls[n])));
    EXPECT_LT(rest, 1e-3);
}

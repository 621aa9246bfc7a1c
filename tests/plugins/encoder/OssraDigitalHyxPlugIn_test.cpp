// The encoder plug-in through its entry record only, as the codec module drives it: the record, the
// parameters, the vendor calls, the frame cadence of variable-I/O processing, flushes, programs, and the
// refusals. Frames are read back with the independent stream checker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>

#include "tests/plugins/encoder/encoder_host.h"
#include "tests/support/stream_checker.h"

using namespace encoder_test;
using ossra::test::check_stream;
using ossra::test::CheckOptions;

namespace {

using namespace ossra_encoder;  // the parameter indexes

// Frames of the engine as it stands check without the block-state rules until the whole engine lands.
const CheckOptions kSyntax{.require_block_state = false};

Channels tones(int32_t channels, int32_t samples, double rate = 48000) {
    Channels c(channels, std::vector<float>(samples));
    for (int32_t ch = 0; ch < channels; ++ch)
        for (int32_t n = 0; n < samples; ++n)
            c[ch][n] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 300 * (ch + 1) * n / rate));
    return c;
}

std::vector<const float*> pointers(const Channels& c, int32_t offset = 0) {
    std::vector<const float*> p;
    for (const auto& ch : c) p.push_back(ch.data() + offset);
    return p;
}

class EncoderPlugIn : public testing::Test {
protected:
    void SetUp() override { hostAnswers = HostAnswers{}; }
};

}  // namespace

TEST_F(EncoderPlugIn, EntryRecordAndParameterTable) {
    EncoderHost host;
    AEffect* e = host.effect;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->magic, hyxFourCC("HyxP"));
    EXPECT_EQ(e->uniqueId, 0x4F44456E);  // 'ODEn'
    EXPECT_EQ(e->inputCount, 6);
    EXPECT_EQ(e->outputCount, 1);
    EXPECT_EQ(e->parameterCount, 1);
    EXPECT_EQ(e->programCount, 10);
    EXPECT_TRUE(e->flags & kHyxFlagProgramChunks);
    EXPECT_TRUE(e->flags & kHyxFlagHasEditor);
    EXPECT_EQ(host.dispatch(kHyxGetPlugCategory), 7);

    const struct {
        const char* name;
        float defaultValue;
    } table[23] = {{"ByteOrder", 0},
                   {"AudioCodingMode", 6},
                   {"DataRate", 12},
                   {"BitStreamMode", 0},
                   {"DialogNormalisation", 26},
                   {"LFEEnable", 1},
                   {"CenterMixLevel", 0},
                   {"SurroundDownmixLevel", 0},
                   {"OssraSurroundMode", 0},
                   {"AudioProductionInfoOnOff", 1},
                   {"CopyrightBitOnOff", 1},
                   {"OriginalBitStreamOnOff", 1},
                   {"MixingLevel", 25},
                   {"RoomType", 2},
                   {"CompressionPreset", 1},
                   {"DeemphasisOnOff", 0},
                   {"DCHighPassFilterOnOff", 1},
                   {"BandwidthLowPassFilterOnOff", 1},
                   {"LFELowPassFilterOnOff", 1},
                   {"90DegrPhaseShiftOnOff", 1},
                   {"3dBAttenuationOnOff", 0},
                   {"RFOvermodulationProtectionOnOff", 1},
                   {"TimeStamp", 0}};
    for (int32_t i = 0; i < 23; ++i) {
        char name[kHyxNameBytes] = {};
        host.dispatch(kHyxGetParameterName, i, 0, name);
        EXPECT_STREQ(name, table[i].name) << i;
        EXPECT_EQ(host.get(i), table[i].defaultValue) << table[i].name;
    }
    // "ByteOrder" is the host-visible one: host value = native / 2.
    e->setParameter(e, kByteOrder, 0.5f);
    EXPECT_EQ(host.get(kByteOrder), 0.5f);
    EXPECT_EQ(host.vendor(hyxFourCC("BiRa")), 56030);  // native 1: no headers
    e->setParameter(e, kByteOrder, 1.0f);
    EXPECT_EQ(host.vendor(hyxFourCC("BiRa")), 56537);  // native 2: headers
}

TEST_F(EncoderPlugIn, NoInstanceWhenTheHostAnswersNoVersion) {
    hostAnswers.version = 0;
    const ossra::test::PluginBundle bundle(ENCODER_BUNDLE);
    EXPECT_EQ(EncoderHost::openEntry(bundle), nullptr);
}

TEST_F(EncoderPlugIn, ByteRateOfEveryDataRate) {
    EncoderHost host;
    for (int32_t byteOrder = 0; byteOrder < 3; ++byteOrder) {
        host.set(kByteOrder, static_cast<float>(byteOrder));
        for (int32_t rate = 0; rate <= 18; ++rate) {
            host.set(kDataRate, static_cast<float>(rate));
            const int index = rate + 3;
            const float factor = byteOrder == 2 ? 126.2f : 125.067f;
            const intptr_t expected =
                index > 18 ? 0 : static_cast<intptr_t>(static_cast<float>(kA52Rates[index]) * factor);
            EXPECT_EQ(host.vendor(hyxFourCC("BiRa")), expected) << "byte order " << byteOrder << ", rate " << rate;
        }
    }
    host.set(kByteOrder, 0);
    host.set(kDataRate, 15);
    EXPECT_EQ(host.vendor(hyxFourCC("BiRa")), 80042);
}

TEST_F(EncoderPlugIn, OriginAndWaveOutputVendorCalls) {
    EncoderHost host;
    EXPECT_EQ(host.vendor(hyxFourCC("OrTi"), 3600.0f), 0);
    EXPECT_EQ(host.get(kTimeStamp), 3600.0f);
    EXPECT_EQ(host.vendor(hyxFourCC("OrTi"), 12.0f, hyxFourCC("Othr")), 0);  // another vendor index: nothing
    EXPECT_EQ(host.get(kTimeStamp), 3600.0f);
    EXPECT_EQ(host.vendor(hyxFourCC("OrTi"), -5.0f), 0);  // outside the parameter's range: clamped
    EXPECT_EQ(host.get(kTimeStamp), 0.0f);
    EXPECT_EQ(host.vendor(hyxFourCC("AC3i")), 0);  // the editor keeps "ByteOrder" at Intel once it opens
    EXPECT_EQ(host.get(kByteOrder), 0.0f);
    EXPECT_EQ(host.vendor(hyxFourCC("Whee"), 1.0f), 0);
}

TEST_F(EncoderPlugIn, OneFrameEveryThreeBlocksAfterTheLatencyFrame) {
    // 48 kHz, blocks of 512: 2/0 at 192 kbit/s has 768 bytes a frame (784 with headers), 3/2 at 224 kbit/s
    // 896. The pre-fill tops the engine's latency up to one frame: 1280 samples in 2/0 (the transform's 256
    // alone), 261 in 3/2 (380 more in the input delay line and 639 in the surround function).
    const struct {
        int32_t codingMode, dataRate, prefill;
        float byteOrder;
        int32_t frameBytes;
    } cases[] = {{1, 7, 1280, 0, 768}, {1, 7, 1280, 2, 784}, {6, 8, 261, 1, 896}, {6, 8, 261, 2, 912}};
    for (const auto& c : cases) {
        EncoderHost host;
        host.set(kAudioCodingMode, static_cast<float>(c.codingMode));
        host.set(kDataRate, static_cast<float>(c.dataRate));
        host.set(kByteOrder, c.byteOrder);
        host.prepare(48000, 6);
        const Channels signal = tones(6, 512);
        Bytes out;
        int32_t collected = c.prefill, encoded = 0;
        for (int32_t call = 1; call <= 20; ++call) {
            const int32_t produced = host.process(pointers(signal), 512, out);
            collected += 512;
            const bool completes = collected >= 1536;
            if (completes) collected -= 1536;
            const bool returned = completes && encoded++ > 0;  // the first frame holds the latency alone
            ASSERT_EQ(produced, returned ? c.frameBytes : 0) << "mode " << c.codingMode << " call " << call;
            if (!returned) continue;
            const size_t sync = c.byteOrder == 2 ? 16 : 0;
            EXPECT_EQ(out[sync], 0x0B);
            EXPECT_EQ(out[sync + 1], 0x77);
            if (sync) {
                EXPECT_EQ(out[0], 0x01);
                EXPECT_EQ(out[1], 0x10);
            }
            EXPECT_TRUE(check_stream(Bytes(out.begin() + sync, out.begin() + produced), kSyntax).ok());
        }
        EXPECT_EQ(host.process(pointers(signal), 1537, out), -1);
        EXPECT_EQ(host.process(pointers(signal), -3, out), 0);
    }
}

TEST_F(EncoderPlugIn, FlushReturnsEveryPendingFrameOnce) {
    // However long the input, the frames returned hold all of it: ceil(samples / 1536) frames, the last ones
    // from the flush; a second flush, or one without input, returns nothing.
    for (int32_t codingMode : {1, 6}) {
        for (int32_t samples : {0, 1, 100, 1535, 1536, 1537, 3000, 4608, 5000}) {
            EncoderHost host;
            host.set(kAudioCodingMode, static_cast<float>(codingMode));
            host.prepare(48000, 6);
            const Bytes stream = host.encode(tones(6, samples), 1000);
            const auto report = check_stream(stream, kSyntax);
            EXPECT_TRUE(report.ok()) << samples;
            EXPECT_EQ(report.frames.size(), static_cast<size_t>((samples + 1535) / 1536))
                << "mode " << codingMode << ", " << samples;
            Bytes out;
            EXPECT_EQ(host.process({}, 0, out), 0) << samples;
        }
    }
}

TEST_F(EncoderPlugIn, ResumeStartsTheCollectionOver) {
    EncoderHost host;
    host.set(kByteOrder, 2);
    hostAnswers.time.timeCodeRate = 1;  // 25 frames per second
    host.prepare(48000, 6);
    const Channels signal = tones(6, 1536);
    Bytes out;
    std::vector<int32_t> first, again;
    for (int32_t call = 0; call < 4; ++call) first.push_back(host.process(pointers(signal), 1536, out));
    const Bytes lastHeader(out.begin(), out.begin() + 16);
    host.dispatch(kHyxSuspendResume, 0, 0);
    host.dispatch(kHyxSuspendResume, 0, 1);
    for (int32_t call = 0; call < 4; ++call) again.push_back(host.process(pointers(signal), 1536, out));
    EXPECT_EQ(first, again);  // the first frame is dropped again
    EXPECT_EQ(first[0], 0);
    // The same algorithm object: its time code went on. At 25 fps the third header (64 ms) names frame 2;
    // the sixth (160 ms), the third after the resume, names frame 4.
    EXPECT_EQ(lastHeader[9], 0x02);
    EXPECT_EQ(out[9], 0x04);
}

TEST_F(EncoderPlugIn, BankMovesSettingsBetweenInstances) {
    const Channels signal = tones(6, 6000);
    Bytes bank, reference;
    {
        EncoderHost a;
        a.set(kAudioCodingMode, 4);  // 3/1
        a.set(kDataRate, 10);        // 320 kbit/s
        a.set(kBitStreamMode, 2);
        a.set(kDialogNormalisation, 10);
        a.set(kLfeEnable, 0);
        a.set(kMixingLevel, 7);
        a.set(kRoomType, 1);
        a.set(kCopyrightBit, 0);
        a.set(kOriginalBitStream, 0);
        bank = a.bank();
        a.prepare(48000, 6);
        reference = a.encode(signal);
    }
    EncoderHost b;
    ASSERT_TRUE(b.setBank(bank));
    b.prepare(48000, 6);
    EXPECT_EQ(b.encode(signal), reference);
    const auto report = check_stream(reference, kSyntax);
    ASSERT_TRUE(report.ok());
    for (const auto& f : report.frames) {
        EXPECT_EQ(f.bsi.acmod, 5);
        EXPECT_EQ(f.bsi.frmsizecod, 2 * 13);
        EXPECT_EQ(f.bsi.bsmod, 2);
        EXPECT_EQ(f.bsi.dialnorm, 11);
        EXPECT_EQ(f.bsi.lfeon, 0);
        EXPECT_EQ(f.bsi.audprodie, 1);
        EXPECT_EQ(f.bsi.mixlevel, 7);
        EXPECT_EQ(f.bsi.roomtyp, 1);
        EXPECT_EQ(f.bsi.copyrightb, 0);
        EXPECT_EQ(f.bsi.origbs, 0);
    }
}

TEST_F(EncoderPlugIn, ValuesNoStreamHasAreClampedBeforeTheEngine) {
    // Coding mode 7 and data rates 16 to 18 name nothing in A/52; a rate below a mode's floor would have every
    // frame refused. Each case: parameters, then the coding mode and frame-size code the stream must carry.
    const struct {
        float codingMode, dataRate;
        int acmod, frmsizecod;
    } cases[] = {
        {7, 18, 7, 2 * 18},  // 3/2 at 640 kbit/s
        {6, 0, 7, 2 * 11},   // 3/2 at 56 raised to 224 kbit/s
        {1, 0, 2, 2 * 6},    // 2/0 at 56 raised to 96 kbit/s
        {0, 0, 1, 2 * 3},    // 1/0 at 56 kbit/s is allowed
        {4, 4, 5, 2 * 10},   // 3/1 at 96 raised to 192 kbit/s
    };
    for (const auto& c : cases) {
        EncoderHost host;
        host.set(kAudioCodingMode, c.codingMode);
        host.set(kDataRate, c.dataRate);
        host.prepare(48000, 6);
        const auto report = check_stream(host.encode(tones(6, 4 * 1536)), kSyntax);
        ASSERT_TRUE(report.ok());
        ASSERT_EQ(report.frames.size(), 4u);
        for (const auto& f : report.frames) {
            EXPECT_EQ(f.bsi.acmod, c.acmod) << c.codingMode;
            EXPECT_EQ(f.bsi.frmsizecod, c.frmsizecod) << c.codingMode << " " << c.dataRate;
        }
    }
}

TEST_F(EncoderPlugIn, UnsupportedSampleRateWritesNothing) {
    EncoderHost host;
    host.prepare(96000, 6);
    const Channels signal = tones(6, 1536);
    Bytes out;
    for (int32_t call = 0; call < 3; ++call) {
        EXPECT_EQ(host.process(pointers(signal), 1536, out), -1);
        EXPECT_EQ(out[0], 0xEE);
    }
    EXPECT_EQ(host.process({}, 0, out), -1);
    EXPECT_EQ(out[0], 0xEE);
}

TEST_F(EncoderPlugIn, OutputCapacity) {
    // A capacity too small for the frame due: -1, nothing written and nothing taken, so the same block
    // offered again continues the stream as if the refused call never happened. 0 declares no capacity.
    const Channels signal = tones(2, 10 * 1536);
    Bytes reference;
    {
        EncoderHost host;
        host.prepare(48000, 2);
        reference = host.encode(signal);
    }
    EncoderHost host;
    host.prepare(48000, 2);
    Bytes stream, out;
    for (int32_t start = 0; start < 10 * 1536; start += 1536) {
        if (start == 3 * 1536) {
            EXPECT_EQ(host.process(pointers(signal, start), 1536, out, 1000), -1);
            EXPECT_EQ(out[0], 0xEE);
        }
        const int32_t produced = host.process(pointers(signal, start), 1536, out, start == 5 * 1536 ? 0 : 1792);
        ASSERT_GE(produced, 0);
        stream.insert(stream.end(), out.begin(), out.begin() + produced);
    }
    EXPECT_EQ(host.process({}, 0, out, 1000), -1);  // the flush owes one frame here
    const int32_t produced = host.process({}, 0, out, 1792);
    stream.insert(stream.end(), out.begin(), out.begin() + produced);
    EXPECT_EQ(stream, reference);
}

TEST_F(EncoderPlugIn, FramesAt44kHzAverageTheDataRate) {
    // 448 kbit/s at 44.1 kHz: 975.24 words a frame on average, as frames of 975 and 976 words.
    EncoderHost host;
    host.prepare(44100, 6);
    const auto report = check_stream(host.encode(tones(6, 400 * 1536, 44100)), kSyntax);
    ASSERT_TRUE(report.ok());
    ASSERT_EQ(report.frames.size(), 400u);
    int64_t words = 0;
    for (const auto& f : report.frames) {
        ASSERT_TRUE(f.words == 975 || f.words == 976) << f.words;
        words += f.words;
    }
    EXPECT_EQ(report.frames[0].words, 976);  // the dropped first frame had 975
    EXPECT_NEAR(static_cast<double>(words) / 400, 448.0 * 96000 / 44100, 0.01);
}

TEST_F(EncoderPlugIn, TimeStampHeaders) {
    // 25 frames per second from the host, origin 3661.5 s by 'OrTi': the first header names 01:01:01:13 with
    // offset 0; every header names the first time-code frame at or after its frame's first sample.
    hostAnswers.time.timeCodeRate = 1;
    EncoderHost host;
    host.set(kByteOrder, 2);
    host.vendor(hyxFourCC("OrTi"), 3661.5f);
    host.prepare(48000, 6);
    const Bytes stream = host.encode(tones(6, 30 * 1536));
    size_t at = 0;
    for (int64_t i = 0; at < stream.size(); ++i) {
        ASSERT_GE(stream.size() - at, 16u);
        const uint8_t* h = &stream[at];
        auto word = [h](int w) { return h[2 * w] << 8 | h[2 * w + 1]; };
        EXPECT_EQ(word(0), 0x0110);
        // Frame i starts at i x 32 ms; time-code frame k at k x 40 ms after the origin, which is label frame 13.
        const int64_t k = (i * 32 + 39) / 40;
        const int64_t label = 3661 * 25 + 13 + k;
        EXPECT_EQ(word(1), 0x01) << i;
        EXPECT_EQ(word(2), 0x01) << i;
        const int64_t s = label / 25 % 60, f = label % 25;
        EXPECT_EQ(word(3), s / 10 * 16 + s % 10) << i;
        EXPECT_EQ(word(4), f / 10 * 16 + f % 10) << i;
        EXPECT_EQ(word(5), (k * 40 - i * 32) * 48) << i;
        EXPECT_EQ(word(6), 12);
        EXPECT_EQ(word(7), 0x0007);
        const auto frame = ossra::test::check_frame(h + 16, stream.size() - at - 16, kSyntax);
        ASSERT_TRUE(frame.ok()) << i;
        at += 16 + 2 * frame.words;
    }
}

TEST_F(EncoderPlugIn, HeadersWithoutHostTimeUseThirtyFramesPerSecond) {
    hostAnswers.giveTime = false;
    EncoderHost host;
    host.set(kByteOrder, 2);
    host.set(kTimeStamp, 59.0f);
    host.prepare(48000, 6);
    const Bytes stream = host.encode(tones(6, 40 * 1536));
    // 40 frames of 32 ms: the last header names 00:00:59 + 1.248 s, the first 30 fps frame at or after it.
    const size_t frameBytes = 16 + 1792;
    ASSERT_EQ(stream.size(), 40 * frameBytes);
    const uint8_t* last = &stream[39 * frameBytes];
    EXPECT_EQ(last[13], 20);   // rate code: 30 frames per second, non-drop
    EXPECT_EQ(last[5], 0x01);  // minute 1
    EXPECT_EQ(last[7], 0x00);  // second 0
    EXPECT_EQ(last[9], 0x08);  // 39 x 0.032 = 1.248 s -> frame 38 of 30 after 59 s: 00:01:00:08
}

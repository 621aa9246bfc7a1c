// The decoder plug-in's variable-I/O contract, through its entry record: one frame in, its channels out in
// the layout of the first delivered frame, refused frames answer nothing and write nothing, only the outputs
// the host connected are written, and the parameters that reach the decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "audio_files.h"
#include "decoder_host.h"
#include "frame_builder.h"

namespace decoder_test {
namespace {

using ossra::dec::test::Block;
using ossra::dec::test::Bsi;

constexpr int kFrameWords = 256;  // frmsizecod 16 at 48 kHz: 128 kbit/s
// At 48 kHz the 1536 samples of a frame last 32 ms, and 128 kbit/s over 32 ms is 4096 bits, or 512
// bytes.
constexpr int kFrameBytes = 2 * kFrameWords;
// Indexed by acmod. Mode 0 is dual mono, two separate programmes, so it counts 2 just as stereo
// does; mode 7 has 5, which with the LFE fills all six outputs.
constexpr int32_t kChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};  // full-bandwidth channels per coding mode

// A frame whose channels carry the decoder's dither: every mantissa has zero bits, so every sample is noise
// at the exponents' level (the LFE, never dithered, is silence).
Bytes noiseFrame(int acmod, int lfeon, int dialnorm = 31, int fscod = 0, int bsid = 8) {
    Bsi bsi;
    bsi.acmod = acmod;
    bsi.lfeon = lfeon;
    // Both values are set because in dual mono the second channel has a dialogue level of its own.
    bsi.dialnorm = bsi.dialnorm2 = dialnorm;
    bsi.fscod = fscod;
    bsi.bsid = bsid;
    Block block;
    block.dithflag = 1;
    return ossra::dec::test::to_bytes(ossra::dec::test::make_frame(bsi, block, kFrameWords));
}

// Takes the frame by value, so the caller's good frame stays intact. One changed bit is enough: at
// byte 0 it spoils the sync word, further on it makes a CRC fail.
Bytes flipped(Bytes frame, size_t byte) {
    frame[byte] ^= 0x10;
    return frame;
}

std::vector<Bytes> ffmpegFrames() {
    return splitFrames(ossra::test::read_file(std::string(DECODER_TEST_DATA) + "/ffmpeg_5_1_448k.ac3"));
}

// An AC-3 frame is 6 blocks of 256 samples, hence 1536 for each channel. consumed counts bytes,
// and the caller passes the whole input length, which may be more than the frame itself.
void expectDelivered(const Result& r, size_t bytes) {
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.produced, 1536);
    EXPECT_EQ(r.consumed, static_cast<int32_t>(bytes));
}

// A refusal still answers 1, since the call itself was handled; only the two zero counts tell the
// host that no frame was decoded. The check of the outputs makes sure that no part of a refused
// frame leaks into the host's buffers.
void expectRefused(const Result& r, const Outputs& out) {
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.produced, 0);
    EXPECT_EQ(r.consumed, 0);
    for (int j = 0; j < 6; ++j) EXPECT_TRUE(out.untouched(j)) << "output " << j;
}

// Opens a new decoder for each test. TearDown runs before the members are destroyed, so the
// decoder is closed while its bundle is still loaded.
class DecoderContract : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bundle.loaded());
        decoder = bundle.open();
    }
    void TearDown() override { bundle.close(decoder); }
    DecoderBundle bundle;
    Decoder decoder{nullptr};
};

TEST_F(DecoderContract, EveryCodingModeFillsItsChannelsThenTheLfe) {
    for (int acmod = 0; acmod < 8; ++acmod) {
        for (int lfeon = 0; lfeon < 2; ++lfeon) {
            SCOPED_TRACE("acmod " + std::to_string(acmod) + " lfeon " + std::to_string(lfeon));
            // Prepared again for each combination, because the first delivered frame would
            // otherwise fix the layout for all that follow.
            ASSERT_TRUE(decoder.prepare(6));
            Outputs out;
            const Bytes frame = noiseFrame(acmod, lfeon);
            expectDelivered(decoder.decode(frame, out), frame.size());
            // The LFE comes straight after the full-bandwidth channels: acmod 2 with LFE fills 2 +
            // 1 = 3 outputs, with the LFE in output 2. It must count as written even though its
            // samples are zero.
            const int32_t filled = kChannels[acmod] + lfeon;
            for (int j = 0; j < 6; ++j) EXPECT_EQ(out.written(j), j < filled) << "output " << j;
            if (lfeon) {
                EXPECT_EQ(out.channel[filled - 1][100], 0.0f) << "the LFE is never dithered";
            }
            EXPECT_NE(out.channel[0][100], 0.0f);
        }
    }
}

TEST_F(DecoderContract, RefusedFramesProduceAndConsumeNothing) {
    const Bytes good = noiseFrame(7, 1);
    Bytes tooLong = good;
    // The largest AC-3 frame has 3840 bytes, so this is one too many. The good frame still stands
    // at the front, which leaves the length as the only reason to refuse.
    tooLong.resize(3841, 0);
    struct Row {
        const char* what;
        Bytes frame;
        int32_t capacity;
    } const rows[] = {
        {"no bytes", {}, 16384},
        {"longer than the largest frame", tooLong, 16384},
        {"shorter than its header states", Bytes(good.begin(), good.end() - 2), 16384},
        {"no sync word", flipped(good, 0), 16384},
        {"reserved sample rate", noiseFrame(7, 1, 31, 3), 16384},
        {"unknown syntax", noiseFrame(7, 1, 31, 0, 11), 16384},
        {"damage in the first five-eighths", flipped(good, 40), 16384},
        {"damage in the last three-eighths", flipped(good, kFrameBytes - 40), 16384},
        {"outputs declared too small", good, 1535},
    };
    // Each row spoils one thing in an otherwise good call. Five-eighths of 512 bytes is 320, so
    // byte 40 lies under the first CRC and byte 472 under the second; a capacity of 1535 is one
    // sample short of a frame.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(decoder.prepare(6));
        Outputs out;
        float* input = reinterpret_cast<float*>(const_cast<uint8_t*>(row.frame.data()));
        // Starting from -1 shows that the decoder itself stored the zeros expected of a refusal.
        int32_t consumed = -1, produced = -1;
        // The record is filled in by hand so that each row can state its own output capacity.
        HyxVariableIo io{&input,       out.pointers.data(), static_cast<int32_t>(row.frame.size()),
                         row.capacity, &consumed,           &produced};
        expectRefused({decoder.dispatch(kHyxProcessVariableIo, 0, 0, &io), produced, consumed}, out);
        expectDelivered(decoder.decode(good, out), good.size());  // the next frame starts afresh
    }
}

TEST_F(DecoderContract, InputBeyondTheFrameAndUndeclaredOutputRoomAreAccepted) {
    ASSERT_TRUE(decoder.prepare(6));
    Bytes longer = noiseFrame(2, 0);
    longer.push_back(0xAA);  // an odd byte after the frame
    Outputs out;
    // The extra byte counts as consumed: 513 are reported, not the 512 of the frame.
    expectDelivered(decoder.decode(longer, out), longer.size());
    // A capacity of 0 means that the host declares none, and the frame is delivered; a stated
    // capacity that is too small is refused.
    expectDelivered(decoder.decode(noiseFrame(2, 0), out.pointers.data(), 0), kFrameBytes);
}

TEST_F(DecoderContract, ByteExchangedFramesDecodeToTheSameSamples) {
    // Decoding carries state from one frame to the next, so each byte order gets a decoder of its
    // own and both go through the same history. That is what allows an exact comparison.
    Decoder other = bundle.open();
    ASSERT_TRUE(decoder.prepare(6));
    ASSERT_TRUE(other.prepare(6));
    for (const Bytes& frame : ffmpegFrames()) {
        Outputs stored, exchanged;
        expectDelivered(decoder.decode(frame, stored), frame.size());
        expectDelivered(other.decode(exchangeBytes(frame), exchanged), frame.size());
        EXPECT_EQ(stored.channel, exchanged.channel);
    }
    bundle.close(other);
}

// The first CRC is checked before anything is decoded, the second only after blocks 0 and 1: a frame refused
// by the first leaves the decoder as if it had never come, one refused by the second does not.
TEST_F(DecoderContract, TheSecondCrcIsCheckedAfterTwoBlocks) {
    const std::vector<Bytes> frames = ffmpegFrames();
    ASSERT_GE(frames.size(), 3u);
    // Plays frame 0, the damaged frame if there is one, and then frame 2 in a new decoder. Frame 1
    // is never delivered in any run, so a difference in the last frame can come only from what the
    // damaged one left behind.
    const auto lastFrameAfter = [&](const Bytes& damaged) {
        Decoder d = bundle.open();
        EXPECT_TRUE(d.prepare(6));
        Outputs out;
        expectDelivered(d.decode(frames[0], out), frames[0].size());
        if (!damaged.empty()) {
            Outputs none;
            expectRefused(d.decode(damaged, none), none);
        }
        expectDelivered(d.decode(frames[2], out), frames[2].size());
        bundle.close(d);
        return out.channel;
    };
    const auto undisturbed = lastFrameAfter({});
    EXPECT_EQ(lastFrameAfter(flipped(frames[1], 100)), undisturbed);
    // Here blocks 0 and 1 were already decoded when the check failed, and the state they changed
    // is heard in the next good frame.
    EXPECT_NE(lastFrameAfter(flipped(frames[1], frames[1].size() - 100)), undisturbed);
}

TEST_F(DecoderContract, TheFirstDeliveredFrameFixesTheLayoutUntilANewStart) {
    ASSERT_TRUE(decoder.prepare(6));
    Outputs out;
    // This mono frame fails only at the second CRC, after decoding has begun. Had it fixed the
    // layout, the next frame would fill a single output instead of three.
    expectRefused(decoder.decode(flipped(noiseFrame(1, 0), kFrameBytes - 40), out), out);  // not delivered
    expectDelivered(decoder.decode(noiseFrame(2, 1), out), kFrameBytes);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(out.written(j), j < 3) << "output " << j;

    Outputs later;
    // The 3/2 frame with LFE would fill six outputs in a new stream, but it has to fit the three
    // that the first frame set.
    expectDelivered(decoder.decode(noiseFrame(7, 1), later), kFrameBytes);  // decoded into L, R, LFE
    for (int j = 0; j < 6; ++j) EXPECT_EQ(later.written(j), j < 3) << "output " << j;

    decoder.dispatch(kHyxSuspendResume, 0, 0);
    decoder.dispatch(kHyxSuspendResume, 0, 1);  // nothing changed: the same stream goes on
    Outputs resumed;
    expectDelivered(decoder.decode(noiseFrame(7, 1), resumed), kFrameBytes);
    // Output 3 would be written if suspend and resume had dropped the old layout.
    EXPECT_TRUE(resumed.untouched(3));

    ASSERT_TRUE(decoder.prepare(6));  // a new stream
    Outputs fresh;
    expectDelivered(decoder.decode(noiseFrame(7, 1), fresh), kFrameBytes);
    for (int j = 0; j < 6; ++j) EXPECT_TRUE(fresh.written(j)) << "output " << j;
}

TEST_F(DecoderContract, OnlyTheOutputsTheHostConnectedAreWritten) {
    // An output is written only if the arrangement, the pins reported as connected and a non-null
    // pointer all allow it. Three pins leave outputs 0 to 2; a null pointer at 1 leaves out that
    // channel alone, and the others keep their places.
    struct Row {
        int32_t arrangement;
        int32_t pinsConnected;
        int nullOutput;  // -1: none
        std::vector<int> written;
    } const rows[] = {
        {6, 64, -1, {0, 1, 2, 3, 4, 5}}, {2, 64, -1, {0, 1}}, {0, 64, -1, {}},
        {6, 3, -1, {0, 1, 2}},  // the pins the host reports connected
        {6, 64, 1, {0, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("arrangement " + std::to_string(row.arrangement) + ", pins " + std::to_string(row.pinsConnected));
        // Set before prepare, so that the answer is already in place when the plug-in is made
        // ready.
        hostAnswers.outputPinsConnected = row.pinsConnected;
        ASSERT_TRUE(decoder.prepare(row.arrangement));
        Outputs out;
        if (row.nullOutput >= 0) out.pointers[row.nullOutput] = nullptr;
        // The counts do not depend on the outputs: even with arrangement 0, where nothing is
        // written, the frame yields 1536 samples and uses 512 bytes.
        expectDelivered(decoder.decode(noiseFrame(7, 1), out), kFrameBytes);
        for (int j = 0; j < 6; ++j) {
            const bool expected = std::find(row.written.begin(), row.written.end(), j) != row.written.end();
            EXPECT_EQ(out.written(j), expected) << "output " << j;
            if (!expected) {
                EXPECT_TRUE(out.untouched(j)) << "output " << j;
            }
        }
    }
}

// Decodes one frame with the parameters set before the first call; the outputs' samples.
std::array<std::vector<float>, 6> decodeWith(DecoderBundle& bundle, const Bytes& frame,
                                             const std::vector<std::pair<int32_t, float>>& parameters) {
    // Every call opens its own decoder, so the dither noise starts from the same point each time.
    // The tests below rely on this when they compare samples of separate runs.
    Decoder d = bundle.open();
    for (const auto& [index, value] : parameters) d.setParameter(index, value);
    EXPECT_TRUE(d.prepare(6));
    Outputs out;
    expectDelivered(d.decode(frame, out), frame.size());
    bundle.close(d);
    return out.channel;
}

// Sums in double to keep precision over many float samples. x must not be empty, as the sum is
// divided by its size.
double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

// Output j of `got` is a x first + b x second, sample by sample.
void expectMix(const std::vector<float>& got, double a, const std::vector<float>& first, double b,
               const std::vector<float>& second) {
    // The tolerance follows the level of the sources, so quiet noise is not judged by a limit
    // meant for loud noise.
    const double tolerance = 1e-5 * (rms(first) + rms(second));
    for (size_t n = 0; n < got.size(); ++n) {
        ASSERT_NEAR(got[n], a * first[n] + b * second[n], tolerance) << "sample " << n;
    }
}

TEST_F(DecoderContract, DualMonoModeChoosesWhatA11StreamPlays) {
    constexpr int32_t kDmrm = 4;
    // One over the square root of two, a reduction of 3 dB.
    constexpr double c = 0.707106781;
    const Bytes frame = noiseFrame(0, 0);
    const auto stereo = decodeWith(bundle, frame, {});
    const std::vector<float>& one = stereo[0];
    const std::vector<float>& two = stereo[1];
    // Silent or equal channels would let the mixes below pass whichever channel was chosen.
    ASSERT_GT(rms(one), 0);
    ASSERT_GT(rms(two), 0);
    ASSERT_NE(one, two);
    // The value is rounded to the nearest mode: 1.4 becomes 1 and plays the first channel, 1.5
    // becomes 2 and plays the second. Each row gives the share of both channels, and the two
    // outputs must carry the same mix.
    struct Row {
        float mode;
        double fromOne, fromTwo;
    } const rows[] = {{1.4f, c, 0}, {1.5f, 0, c}, {3, 0.5, 0.5}};  // left mono, right mono, both mixed
    for (const Row& row : rows) {
        SCOPED_TRACE("dual-mono mode " + std::to_string(row.mode));
        const auto got = decodeWith(bundle, frame, {{kDmrm, row.mode}});
        expectMix(got[0], row.fromOne, one, row.fromTwo, two);
        expectMix(got[1], row.fromOne, one, row.fromTwo, two);
    }
}

TEST_F(DecoderContract, CompressionModeDecidesOnDialogueNormalisation) {
    constexpr int32_t kDrc = 3;
    const auto reference = decodeWith(bundle, noiseFrame(2, 0, 31), {});  // dialogue at -31 dB: gain 1
    // Dialogue at -20 dB must come down to the reference of -31 dB, and 31 - 20 = 11.
    const Bytes loud = noiseFrame(2, 0, 20);                              // at -20 dB: 11 dB down in line mode
    struct Row {
        float mode;
        double gainDb;
    } const rows[] = {{0, 0}, {1, -11}, {2, -11}, {3, -11}};
    for (const Row& row : rows) {
        SCOPED_TRACE("compression mode " + std::to_string(row.mode));
        const auto got = decodeWith(bundle, loud, {{kDrc, row.mode}});
        // Compares levels, not samples: -11 dB is an amplitude ratio of about 0.28 to the
        // reference, while mode 0 must leave the ratio at 1.
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(20 * std::log10(rms(got[j]) / rms(reference[j])), row.gainDb, 0.1);
    }
}

}  // namespace
}  // namespace decoder_test

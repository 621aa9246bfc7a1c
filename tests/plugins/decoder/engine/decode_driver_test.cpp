// The decode driver: block statuses, repeat, mute, the repeat limit, history and output limits.
#include <gtest/gtest.h>

#include "engine_runner.h"
#include "frame_builder.h"

namespace ossra::dec::test {
namespace {

using Statuses = std::vector<int16_t>;

class Driver : public ::testing::Test {
protected:
    std::vector<std::vector<uint16_t>> frames = load_frames("ffmpeg_stereo_96k.ac3");
    Runner run;
};

TEST_F(Driver, DecodesEveryBlockOfAnIndependentStream) {
    ASSERT_EQ(frames.size(), 6u);
    for (const auto& f : frames) EXPECT_EQ(run.frame(f), Statuses(6, kBlockDecoded));
    // The stream couples its channels, so the coupling mantissas were read twice per block.
    EXPECT_TRUE(run.state().cplinu);
}

// A repeat lasts to the end of the frame whatever later calls ask, each block re-windows the same mix, and
// the next frame decodes normally (a repeated block reads no bits).
TEST_F(Driver, RepeatFromBlockThreeToTheEndOfTheFrame) {
    run.frame(frames[0]);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(run.block(frames[1], b), kBlockDecoded);
    std::array<std::array<double, 256>, 3> repeated;
    EXPECT_EQ(run.block(frames[1], 3, 1), kBlockRepeated);
    repeated[0] = run.out(0);
    for (int b = 4; b < 6; ++b) {
        EXPECT_EQ(run.block(frames[1], b, 0), kBlockRepeated);
        repeated[b - 3] = run.out(0);
    }
    EXPECT_GT(peak(repeated[0]), 0.01);
    EXPECT_EQ(repeated[1], repeated[0]);
    EXPECT_EQ(repeated[2], repeated[0]);
    EXPECT_EQ(run.frame(frames[2]), Statuses(6, kBlockDecoded));
}

TEST_F(Driver, RepeatLimitTurnsRepeatsIntoMuting) {
    run.rptmax = 2;
    run.frame(frames[0]);
    EXPECT_EQ(run.frame(frames[1], 1), (Statuses{1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(run.frame(frames[2], 1), Statuses(6, kBlockMuted));
    EXPECT_EQ(run.frame(frames[3]), Statuses(6, kBlockDecoded));
    EXPECT_EQ(run.frame(frames[4], 1), (Statuses{1, 1, 2, 2, 2, 2}));  // the count started again

    Runner unlimited;
    unlimited.frame(frames[0]);
    EXPECT_EQ(unlimited.frame(frames[1], 1), Statuses(6, kBlockRepeated));
    EXPECT_EQ(unlimited.frame(frames[2], 1), Statuses(6, kBlockRepeated));
}

// A muted block plays out the history's tail; after that the output is silence.
TEST_F(Driver, MuteFadesOutThroughTheHistory) {
    run.frame(frames[0]);
    EXPECT_EQ(run.block(frames[1], 0, -1), kBlockMuted);
    EXPECT_GT(peak(run.out(0)), 0.01);
    EXPECT_EQ(run.block(frames[1], 1, 0), kBlockMuted);
    EXPECT_EQ(peak(run.out(0)), 0.0);
    EXPECT_EQ(peak(run.out(2)), 0.0);
}

// A new output configuration starts from silence: no tail of the old one.
TEST_F(Driver, OutputModeChangeClearsTheHistory) {
    run.frame(frames[0]);
    run.modeword = 3 | 2 << 12;  // 3/0 from a 2/0 stream
    EXPECT_EQ(run.block(frames[1], 0, -1), kBlockMuted);
    for (int s : {0, 1, 2}) EXPECT_EQ(peak(run.out(s)), 0.0);
    // The centre of a 3/0 output gets nothing from a 2/0 stream.
    for (int b = 0; b < 6; ++b) run.block(frames[2], b);
    EXPECT_EQ(peak(run.out(1)), 0.0);
    EXPECT_GT(peak(run.out(0)), 0.01);
}

TEST_F(Driver, OutputStaysWithinFullScale) {
    run.pcmscale = 1000.0;
    run.frame(frames[0]);
    run.frame(frames[1]);
    double lowest = 0, highest = 0;
    for (double v : run.frame_out[0]) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(lowest, -1.0);
    EXPECT_EQ(highest, 0.999999999);
}

// A buffer of 8 data bits per word (each byte in the upper half of a word) decodes like the 16-bit words.
TEST_F(Driver, EightBitWordsDecodeLikeSixteenBitWords) {
    const auto byte_words = [](const std::vector<uint16_t>& f) {
        std::vector<uint16_t> out;
        for (uint16_t v : f) {
            out.push_back(static_cast<uint16_t>(v & 0xFF00));
            out.push_back(static_cast<uint16_t>(v << 8));
        }
        return out;
    };
    Runner bytewise;
    bytewise.modeword = 2 | 2 << 12;
    bytewise.wordsize = 2 << 14;
    run.modeword = 2 | 2 << 12;
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(run.frame(frames[f]), Statuses(6, kBlockDecoded));
        EXPECT_EQ(bytewise.frame(byte_words(frames[f])), Statuses(6, kBlockDecoded));
        EXPECT_EQ(bytewise.frame_out[0], run.frame_out[0]);
        EXPECT_EQ(bytewise.frame_out[2], run.frame_out[2]);
    }
}

TEST(DriverModes, DualMonoChannelsLandInTheirSlots) {
    Bsi b;
    b.acmod = 0;
    Block blk;
    blk.dithflag = 1;
    Runner run;
    EXPECT_EQ(run.frame(make_frame(b, blk, 256)), Statuses(6, kBlockDecoded));
    EXPECT_GT(peak(run.out(0)), 0.0);
    EXPECT_GT(peak(run.out(2)), 0.0);
    EXPECT_EQ(peak(run.out(1)), 0.0);
}

TEST(DriverRefusals, BsidAboveTenMutesTheWholeFrame) {
    Bsi b;
    b.bsid = 11;
    Runner run;
    run.modeword = 2 | 2 << 12;
    EXPECT_EQ(run.frame(make_frame(b, Block{}, 256)), Statuses(6, kBlockBadBsid));
    b.bsid = 8;
    EXPECT_EQ(run.frame(make_frame(b, Block{}, 256)), Statuses(6, kBlockDecoded));
}

}  // namespace
}  // namespace ossra::dec::test

// Frames built field by field: what an independent encoder never sends (phase-correction data and filler in
// skip fields, dynamic-range words, zero SNR offsets) and corrupt frames, which the engine refuses without
// reading or writing outside its tables and buffers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_runner.h"
#include "frame_builder.h"

namespace ossra::dec::test {
namespace {

using Statuses = std::vector<int16_t>;
constexpr int kWords = 256;  // 48 kHz, 128 kbit/s

Bsi stereo() {
    Bsi b;
    b.acmod = 2;
    return b;
}

Block coupled() {
    Block blk;
    blk.cplinu = 1;
    blk.chincpl = 3;
    blk.cplbegf = 2;
    blk.cplendf = 7;  // sub-bands 2..9
    blk.cplco_exp = 1;
    blk.cplco_mant = 8;
    blk.dithflag = 1;
    return blk;
}

std::vector<double> decode(const Bsi& b, const Block& blk, Statuses* statuses = nullptr) {
    Runner run;
    const Statuses s = run.frame(make_frame(b, blk, kWords));
    if (statuses) *statuses = s;
    std::vector<double> out = run.frame_out[0];
    out.insert(out.end(), run.frame_out[2].begin(), run.frame_out[2].end());
    return out;
}

double peak(const std::vector<double>& x) {
    double m = 0;
    for (double v : x) m = std::max(m, std::fabs(v));
    return m;
}

TEST(CraftedFrames, ZeroSnrOffsetsLeaveOnlyDither) {
    Block blk = coupled();
    Statuses statuses;
    const std::vector<double> dithered = decode(stereo(), blk, &statuses);
    EXPECT_EQ(statuses, Statuses(6, kBlockDecoded));
    EXPECT_GT(peak(dithered), 0.0);
    blk.dithflag = 0;
    EXPECT_EQ(peak(decode(stereo(), blk)), 0.0);
}

// The generator's first value after initialisation, on bin 0 of a 1/0 channel with exponent 10 at gain 1.
TEST(CraftedFrames, FirstDitherValue) {
    Bsi b;
    b.acmod = 1;
    Block blk;
    blk.dithflag = 1;
    const std::vector<uint16_t> frame = make_frame(b, blk, kWords);
    auto st = make_dec_state();
    DEC_PARAM_LIST list;
    list.frame = frame.data();
    list.modeword = 1 | 2 << 12;
    ASSERT_EQ(bsi_d(*st, list), kBlockDecoded);
    xdcall(*st);
    st->compmod = 2;
    setup_downmix(*st);
    double tc[256];
    chmants_d(*st, 0, tc);
    EXPECT_DOUBLE_EQ(tc[0] * 1024, (-17547 + 9081) / 65536.0 * 0.707106781);
    EXPECT_NEAR(tc[0] * 1024, -0.0913, 1e-4);
}

TEST(CraftedFrames, DynamicRangeWordScalesTheBlock) {
    Block blk;
    blk.dithflag = 1;  // the same dither in both decodes: the gain is all that differs
    const std::vector<double> unity = decode(stereo(), blk);
    blk.dynrnge = 1;
    blk.dynrng = 0x20;  // +6.02 dB
    const std::vector<double> doubled = decode(stereo(), blk);
    ASSERT_EQ(unity.size(), doubled.size());
    for (size_t i = 0; i < unity.size(); ++i) ASSERT_DOUBLE_EQ(doubled[i], 2 * unity[i]) << i;
}

// The alternate syntax's extended fields sit where the time codes are: the frame decodes the same.
TEST(CraftedFrames, AlternateSyntaxDecodesLikeThePlainOne) {
    Block blk = coupled();
    Bsi alternate = stereo();
    alternate.bsid = 6;
    alternate.timecod1e = alternate.timecod2e = 1;
    alternate.timecod1 = 0x1234;
    alternate.timecod2 = 0x0F0F;
    Bsi plain = alternate;
    plain.bsid = 8;
    Statuses statuses;
    EXPECT_EQ(decode(alternate, blk, &statuses), decode(plain, blk));
    EXPECT_EQ(statuses, Statuses(6, kBlockDecoded));
}

// cplbegf 2 with cplendf code 10: sub-bands 2 to 12, bins 61 to 192; leak codes 0 give 768.
TEST(CraftedFrames, CouplingRangeAndLeaks) {
    Block blk = coupled();
    blk.cplbegf = 2;
    blk.cplendf = 10;
    Runner run;
    ASSERT_EQ(run.block(make_frame(stereo(), blk, kWords), 0), kBlockDecoded);
    EXPECT_EQ(run.state().cplendf, 13);
    EXPECT_EQ(run.state().cplstrtmant, 61);
    EXPECT_EQ(run.state().cplendmant, 193);
    EXPECT_EQ(run.state().endmant[0], 61);
    EXPECT_EQ(run.state().cplfleak, 768);
    EXPECT_EQ(run.state().cplsleak, 768);
}

// A foreign encoder's filler in the skip field of a coupled block: it starts with a zero byte, so it reads
// as no phase-correction data and changes nothing.
TEST(CraftedFrames, SkipFieldFillerIsIgnored) {
    Block blk = coupled();
    const std::vector<double> plain = decode(stereo(), blk);
    blk.skip = {0x00, 0xBB, 0x12, 0xFF, 0x7E};
    Statuses statuses;
    EXPECT_EQ(decode(stereo(), blk, &statuses), plain);
    EXPECT_EQ(statuses, Statuses(6, kBlockDecoded));
}

// phscore 1, phsoutmod 2, phscorstr 1 with bands of 1, 2 and 3 sub-bands: three values fill six sub-bands.
TEST(CraftedFrames, PhaseCorrectionDataFromTheSkipField) {
    Block blk = coupled();
    blk.cplbegf = 2;
    blk.cplendf = 5;  // sub-bands 2..7
    blk.cplbndstrc = {0, 1, 0, 1, 1};
    // 1 | 010 | 1 | 1001 | 0110 | 1111, zero fill to three bytes.
    blk.skip = {0b10101100, 0b10110111, 0b10000000};
    Runner run;
    ASSERT_EQ(run.block(make_frame(stereo(), blk, kWords), 0), kBlockDecoded);
    const DecState& st = run.state();
    EXPECT_EQ(st.phscore, 1);
    EXPECT_EQ(st.phsoutmod, 2);
    EXPECT_EQ(st.phscorstr, 1);
    const int expected[6] = {9, 6, 6, 15, 15, 15};
    for (int sb = 0; sb < 6; ++sb) EXPECT_EQ(st.phscor[2 + sb], expected[sb]) << sb;
}

// The phase-correction factor moves coupled coordinates only when the decoder's output mode differs from the
// mode the correction was made for; a coordinate that would reach 1 saturates just below it.
TEST(CraftedFrames, PhaseCorrectionScalesCoordinates) {
    auto st = make_dec_state();
    st->acmod = 7;
    st->cplbegf = 0;
    st->cplendf = 2;
    st->cplco[0][0] = 15.0 / 16;
    st->cplcoexp[0][0] = 0;
    st->cplco[0][1] = 0.75;
    st->cplcoexp[0][1] = 3;
    st->phscor[0] = 15;
    st->phscor[1] = 4;

    st->outmod = st->phsoutmod = 2;
    scale_cplco(*st, 0);
    EXPECT_DOUBLE_EQ(std::ldexp(st->sclcplco[1], -st->sclcplcoexp[1]), 0.75 / 8);

    st->phsoutmod = 7;  // made for 3/2: a 2/0 output with factor 0.670906 takes round(4 x f) = 3 twelfths off
    scale_cplco(*st, 0);
    EXPECT_NEAR(std::ldexp(st->sclcplco[1], -st->sclcplcoexp[1]), 0.75 / 8 * std::exp2(-3 / 12.0), 1e-12);

    st->outmod = 7;
    st->phsoutmod = 2;  // the other way round: 15 x 0.670906 rounds to 10 twelfths up, beyond 1
    scale_cplco(*st, 0);
    EXPECT_EQ(st->sclcplco[0], 0.999999999);
    EXPECT_EQ(st->sclcplcoexp[0], 0);
}

struct Fault {
    const char* name;
    Bsi bsi;
    Block block;
};

Fault fault(const char* name, void (*edit)(Bsi&, Block&)) {
    Fault f{name, stereo(), coupled()};
    edit(f.bsi, f.block);
    return f;
}

class CorruptFrame : public ::testing::TestWithParam<Fault> {};

TEST_P(CorruptFrame, IsRefusedAndTheNextFrameDecodes) {
    const Fault& f = GetParam();
    Runner run;
    EXPECT_EQ(run.frame(make_frame(f.bsi, f.block, kWords)), Statuses(6, kBlockCorrupt));
    for (double v : run.frame_out[0]) ASSERT_EQ(v, 0.0);
    EXPECT_EQ(run.frame(make_frame(stereo(), coupled(), kWords)), Statuses(6, kBlockDecoded));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CorruptFrame,
    ::testing::Values(fault("CouplingStartAboveItsEnd", [](Bsi&, Block& k) { k.cplbegf = 12, k.cplendf = 5; }),
                      fault("CouplingWithoutCoupledChannels", [](Bsi&, Block& k) { k.chincpl = 0; }),
                      fault("BandwidthBeyondTheLastBin", [](Bsi&, Block& k) { k.cplinu = 0, k.chbwcod = 61; }),
                      fault("ExponentGroupCodeAbove124", [](Bsi&, Block& k) { k.expgroup = 125; }),
                      fault("ExponentsBelowZero", [](Bsi&, Block& k) { k.absexp = 1, k.expgroup = 0; })),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

// Lengths that point far beyond the frame: the reader stays inside it (the buffer holds the frame alone, so
// the sanitizer build sees any read past it) and the block still gets a status.
TEST(CraftedFrames, LengthsBeyondTheFrameStayInside) {
    Bsi b = stereo();
    b.frmsizecod = 8;  // 128 words
    b.addbsie = 1;
    b.addbsil = 63;
    Block blk;
    blk.skip.assign(400, 0x55);
    const std::vector<uint16_t> frame = make_frame(b, blk, 128);  // cut to the frame's length
    Runner run;
    for (int16_t s : run.frame(frame)) EXPECT_TRUE(s == kBlockDecoded || s == kBlockCorrupt);
}

}  // namespace
}  // namespace ossra::dec::test

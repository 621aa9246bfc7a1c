// Down-mix matrix, overload flag and channel gain.
#include <gtest/gtest.h>

#include <cmath>

#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {
namespace {

// Checks how the engine mixes input channels to output slots and scales them. The matrix tests
// fill a fresh decoder state by hand, run setup_downmix and read back dnmixtab and the overload
// flag; no frame is decoded. The gain test also runs calc_gain and compares the resulting linear
// gain. Tables are indexed by output slot, then input slot, and a single surround channel shares
// slot 3 with left surround.
enum { L = 0, C = 1, R = 2, LS = 3, RS = 4, LFE = 5, S = 3 };
constexpr double c3 = 0.707106781;

// cmixlev and surmixlev hold codes, not gains: in the stereo rows centre codes 0, 1 and 2 give
// 0.707, 0.595 and 0.5, and surround codes 0, 1 and 2 give 0.707, 0.5 and nothing. karaoke comes
// last so that rows can omit it.
struct MixCase {
    const char* name;
    int acmod, outmod, cmixlev, surmixlev, dualmod;
    std::vector<std::tuple<int, int, double>> entries;  // every non-zero [output slot][input slot]
    int overload;
    int karaoke = 0;
};

class Matrix : public ::testing::TestWithParam<MixCase> {};

TEST_P(Matrix, HasExactlyTheExpectedEntries) {
    const MixCase& m = GetParam();
    auto st = make_dec_state();
    st->acmod = m.acmod;
    st->outmod = m.outmod;
    st->cmixlev = m.cmixlev;
    st->surmixlev = m.surmixlev;
    st->dualmod = m.dualmod;
    st->karaokeflag = m.karaoke;
    setup_downmix(*st);
    // Starting from zeros means an entry the row does not list must be zero in the engine's table
    // too.
    double expected[6][6] = {};
    for (auto [o, i, v] : m.entries) expected[o][i] = v;
    for (int o = 0; o < 6; ++o)
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(st->dnmixtab[o][i], expected[o][i]) << o << " <- " << i;
    EXPECT_EQ(st->overload, m.overload);
}

const MixCase kMixes[] = {
    {"ThreeTwoToStereo", 7, 2, 0, 0, 0, {{L, L, 1}, {L, C, c3}, {L, LS, c3}, {R, R, 1}, {R, C, c3}, {R, RS, c3}}, 1},
    {"ThreeTwoToMatrixSurround",
     7,
     0,
     0,
     0,
     0,
     {{L, L, 1}, {L, C, c3}, {L, LS, -c3}, {L, RS, -c3}, {R, R, 1}, {R, C, c3}, {R, LS, c3}, {R, RS, c3}},
     1},
    {"StereoToMono", 2, 1, 0, 0, 0, {{C, L, c3}, {C, R, c3}}, 1},
    {"MonoToStereo", 1, 2, 0, 0, 0, {{L, C, c3}, {R, C, c3}}, 0},
    {"DualMonoMixedToStereo", 0, 2, 0, 0, 3, {{L, L, 0.5}, {L, R, 0.5}, {R, L, 0.5}, {R, R, 0.5}}, 0},
    {"DualMonoFirstToMono", 0, 1, 0, 0, 1, {{C, L, 1}}, 0},
    {"SurroundLevelZeroDropsSurrounds", 7, 2, 2, 2, 0, {{L, L, 1}, {L, C, 0.5}, {R, R, 1}, {R, C, 0.5}}, 1},
    {"TwoOneToTwoTwo", 4, 6, 0, 1, 0, {{L, L, 1}, {R, R, 1}, {LS, S, c3}, {RS, S, c3}}, 0},
    {"TwoTwoToTwoOne", 6, 4, 0, 1, 0, {{L, L, 1}, {R, R, 1}, {S, LS, c3}, {S, RS, c3}}, 1},
    {"SameModeIsIdentity", 7, 7, 1, 1, 0, {{L, L, 1}, {C, C, 1}, {R, R, 1}, {LS, LS, 1}, {RS, RS, 1}}, 0},
    {"StereoToThreeZeroLeavesCentreEmpty", 2, 3, 0, 0, 0, {{L, L, 1}, {R, R, 1}}, 0},
    {"KaraokeToStereo",
     7,
     2,
     1,
     1,
     0,
     {{L, L, 1}, {L, C, 0.594603557}, {L, LS, 0.5}, {R, R, 1}, {R, C, 0.594603557}, {R, RS, 0.5}},
     1,
     1},
    {"KaraokeToMono",
     5,
     1,
     0,
     0,
     0,
     {{C, L, c3}, {C, R, c3}, {C, C, 2 * c3* c3}, {C, LS, c3* c3}, {C, RS, c3* c3}},
     1,
     1},
};

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, Matrix, ::testing::ValuesIn(kMixes),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return info.param.name; });

TEST(Matrix, LfeFollowsTheOutputOnlyWithoutACallerMatrix) {
    auto st = make_dec_state();
    st->acmod = 7;
    st->outmod = 7;
    st->lfeon = 1;
    st->outlfe = 1;
    setup_downmix(*st);
    EXPECT_EQ(st->dnmixtab[LFE][LFE], 1.0);

    double caller[36] = {};
    // The caller's matrix is flat, output slot times 6 plus input slot, so this is element 2. It
    // replaces the computed matrix entirely: L to L drops to 0, and the LFE entry does too
    // although lfeon and outlfe are still 1.
    caller[L * 6 + R] = 0.25;  // the caller's row for slot 5 is zero: no LFE
    st->ext_dnmixtab = caller;
    setup_downmix(*st);
    EXPECT_EQ(st->dnmixtab[L][R], 0.25);
    EXPECT_EQ(st->dnmixtab[L][L], 0.0);
    EXPECT_EQ(st->dnmixtab[LFE][LFE], 0.0);
}

struct GainCase {
    int compmod;
    int dynrng_code;  // as sent: 3-bit exponent, 5-bit mantissa
    int dialnorm;
    double gain;
};

// Linear gain of a channel: the gain-ranging shift is taken back out in the mix.
double channel_gain(const GainCase& g) {
    auto st = make_dec_state();
    st->acmod = 2;
    st->outmod = 2;
    st->compmod = g.compmod;
    // The code moves to the top byte and is made signed before the shift, so a negative exponent
    // keeps its sign: 0x20 becomes 0x1000, and 0xE0 becomes -4096.
    st->dynrng = static_cast<int16_t>(static_cast<int16_t>(g.dynrng_code << 8) >> 1);
    setup_downmix(*st);
    calc_gain(*st, 0, st->compfact, g.dialnorm);
    return std::ldexp(st->gainmant, st->gainexp - st->appgainrng[0]);
}

TEST(Gain, FollowsDynamicRangeWordsAndDialogueLevel) {
    // Code 0x20 has exponent 1 and doubles, 0xE0 has exponent -1 and halves, and 0x10 has mantissa
    // 16 of 32 for 1.5. Each 6 steps of dialnorm below 31 halve the gain, so 19 gives 0.25; 0 acts
    // like 31, and compmod 0 ignores the level.
    const GainCase cases[] = {
        {2, 0x00, 31, 1.0}, {2, 0x20, 31, 2.0}, {2, 0xE0, 31, 0.5}, {2, 0x10, 31, 1.5},
        {2, 0x00, 25, 0.5}, {2, 0x00, 0, 1.0},  {0, 0x00, 25, 1.0}, {1, 0x00, 19, 0.25},
    };
    for (const GainCase& g : cases) {
        SCOPED_TRACE("compmod " + std::to_string(g.compmod) + " code " + std::to_string(g.dynrng_code) + " dialnorm " +
                     std::to_string(g.dialnorm));
        EXPECT_NEAR(channel_gain(g), g.gain, 1e-9);
    }
}

}  // namespace
}  // namespace ossra::dec

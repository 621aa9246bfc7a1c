// Channel coupling: which blocks and channels couple, the band structure, and coordinates that an A/52
// decoder turns back into the channels' band powers.
#include "engine/encoder/coupling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/common/fixed_point.h"
#include "engine/common/frame_sizes.h"
#include "engine/encoder/mode_tables.h"
#include "engine/encoder/phase_correction.h"
#include "tests/engine/encoder/engine_harness.h"
#include "tests/support/oracle.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

double calc_power(double c, double s) { return c * c + s * s; }

// A state parsed for the mode, every channel dithered (no block switched), so that cpl_init couples all.
struct Coupled {
    Coupled(int acmod, int kbps) : h(acmod, 0, 0, kbps) {
        h.encode();
        for (auto& row : st.dithflag) std::fill(std::begin(row), std::end(row), int16_t{1});
    }

    // Every coupled channel in every block: gain[ch] x the same random spectrum, scaled per block.
    void fill_in_phase(const std::vector<double>& gain, double amplitude, const double* block_scale = nullptr) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> dist(-amplitude, amplitude);
        for (int b = 0; b < kBlocks; ++b)
            for (int i = 0; i < 256; ++i) {
                const double scale = block_scale ? block_scale[b] : 1.0;
                const double c = dist(rng), s = dist(rng);
                for (int ch = 0; ch < st.nfchans; ++ch) {
                    st.tc[b][ch][i] = gain[ch] * scale * c;
                    st.tci[b][ch][i] = gain[ch] * scale * s;
                }
            }
    }

    void run() {
        std::copy(&st.tc[0][0][0], &st.tc[0][0][0] + sizeof st.tc / sizeof(double), &tc[0][0][0]);
        std::copy(&st.tci[0][0][0], &st.tci[0][0][0] + sizeof st.tci / sizeof(double), &tci[0][0][0]);
        cpl_init(st);
        couple_e(st);
        phscor_e(st);
        format_cplcoords(st);
    }

    // Power of channel ch before coupling over bins lo..hi-1 of blocks g .. g+n-1.
    double original_power(int ch, int g, int n, int lo, int hi) const {
        double p = 0.0;
        for (int b = g; b < g + n; ++b)
            for (int i = lo; i < hi; ++i) p += calc_power(tc[b][ch][i], tci[b][ch][i]);
        return p;
    }

    // The coupling channel's power over the same range.
    double coupling_power(int g, int n, int lo, int hi) const {
        const int row = st.cplchan[g];
        double p = 0.0;
        for (int b = g; b < g + n; ++b)
            for (int i = lo; i < hi; ++i) p += calc_power(st.tc[b][row][i], st.tci[b][row][i]);
        return p;
    }

    EngineHarness h;
    EncoderState& st = h.st;
    double tc[kBlocks][kMaxFbw][256] = {};
    double tci[kBlocks][kMaxFbw][256] = {};
};

// The coordinate an A/52 decoder reads from the codes (before its factor 8).
double a52_coordinate(int mstrcplco, int cplcoexp, int16_t cplco) {
    const int mant = static_cast<uint16_t>(cplco) >> 12;
    const double value = cplcoexp == 15 ? mant / 16.0 : (mant + 16) / 32.0;
    return std::ldexp(value, -(cplcoexp + 3 * mstrcplco));
}

struct Band {
    int lo, hi;  // bins
};

std::vector<Band> bands_of(const EncoderState& st, int b) {
    std::vector<Band> bands;
    for (int k = st.cplbegf[b]; k < st.cplendf[b]; ++k)
        if (st.cplfrqshrsz[b][k]) bands.push_back({37 + 12 * k, 37 + 12 * (k + st.cplfrqshrsz[b][k])});
    return bands;
}

}  // namespace

TEST(Coupling, WhichBlocksAndChannelsCouple) {
    struct Undithered {
        int block, ch;
    };
    struct Case {
        const char* what;
        int acmod, kbps, bsmod;
        bool force_enable;  // the bandwidth table gives this mode no coupling; switch it on to test the rule
        std::vector<Undithered> undithered;
        int16_t cplinu[kBlocks];
        int16_t chincpl0[kMaxFbw];  // block 0
        int16_t cplchan0;
        int16_t cplstre[kBlocks];
    } cases[] = {
        {"1+1 never couples", 0, 192, 0, true, {}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, {1, 0, 0, 0, 0, 0}},
        {"2/0 throughout", 2, 192, 0, false, {}, {1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 0}, 0, {1, 0, 0, 0, 0, 0}},
        {"2/0, one channel switched in block 2",
         2,
         192,
         0,
         false,
         {{2, 1}},
         {1, 1, 0, 1, 1, 1},
         {1, 1, 0, 0, 0},
         0,
         {1, 0, 1, 1, 0, 0}},
        {"3/2 karaoke couples left and right only",
         7,
         448,
         7,
         false,
         {},
         {1, 1, 1, 1, 1, 1},
         {1, 0, 1, 0, 0},
         0,
         {1, 0, 0, 0, 0, 0}},
        {"3/2 karaoke with left switched: one channel left",
         7,
         448,
         7,
         false,
         {{0, 0}},
         {0, 1, 1, 1, 1, 1},
         {0, 0, 0, 0, 0},
         0,
         {1, 1, 0, 0, 0, 0}},
        {"3/2 without left in block 0: centre first",
         7,
         448,
         0,
         false,
         {{0, 0}},
         {1, 1, 1, 1, 1, 1},
         {0, 1, 1, 1, 1},
         1,
         {1, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Coupled f(c.acmod, c.kbps);
        f.st.bsmod = static_cast<int16_t>(c.bsmod);
        if (c.force_enable) f.st.cplenabl = 1;
        for (const auto& u : c.undithered) f.st.dithflag[u.block][u.ch] = 0;
        cpl_init(f.st);
        for (int b = 0; b < kBlocks; ++b) {
            EXPECT_EQ(f.st.cplinu[b], c.cplinu[b]) << "block " << b;
            EXPECT_EQ(f.st.cplstre[b], c.cplstre[b]) << "block " << b;
            if (!f.st.cplinu[b]) {
                for (int ch = 0; ch < kMaxFbw; ++ch) EXPECT_EQ(f.st.chincpl[b][ch], 0);
            }
        }
        for (int ch = 0; ch < kMaxFbw; ++ch) EXPECT_EQ(f.st.chincpl[0][ch], c.chincpl0[ch]) << "channel " << ch;
        EXPECT_EQ(f.st.cplchan[0], c.cplchan0);
    }
}

TEST(Coupling, BandStructureAt192kbpsStereo) {
    Coupled f(2, 192);  // 48 kHz: bandwidth code 15, coupling from sub-band 6
    cpl_init(f.st);
    const EncoderState& st = f.st;
    EXPECT_EQ(st.cplbegf[0], 6);
    EXPECT_EQ(st.cplendf[0], 15);
    EXPECT_EQ(st.cplstrtmant[0], 109);
    EXPECT_EQ(st.cplendmant[0], 217);
    EXPECT_EQ(st.ncplmants[0], 108);
    EXPECT_EQ(st.ncplbnds[0], 9);
    const int16_t strc[kCplSubbands] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0};
    const int16_t widths[kCplSubbands] = {0, 0, 0, 0, 0, 0, 1, 2, 0, 3, 0, 0, 3, 0, 0, 0, 0, 0};
    for (int k = 0; k < kCplSubbands; ++k) {
        EXPECT_EQ(st.cplbndstrc[0][k], strc[k]) << "sub-band " << k;
        EXPECT_EQ(st.cplfrqshrsz[0][k], widths[k]) << "sub-band " << k;
    }
    EXPECT_EQ(st.ncplfrqshr[0], 4);
}

// The codes of known coordinates: exponent, master exponent and the 4-bit mantissa without its leading one.
TEST(Coupling, CoordinateCodes) {
    struct Code {
        int mstrcplco, cplcoexp;
        uint16_t cplco;
    };
    struct Case {
        const char* what;
        double right;  // gain of the right channel against the left
        Code left, code_right;
    } cases[] = {
        // 0.125 x sqrt(1/2) = 0.707 x 2^-3.
        {"equal powers", 1.0, {1, 0, 0x6000}, {1, 0, 0x6000}},
        // Left just below 0.125; right 2^-23 (its share truncated to 23 bits), 22 doublings: master 3.
        {"right 120 dB down", 1e-6, {1, 0, 0xF000}, {3, 13, 0x0000}},
        // Left 0.125 exactly; right 0: the largest exponent, mantissa 0.
        {"right silent", 0.0, {0, 2, 0x0000}, {3, 15, 0x0000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Coupled f(2, 192);
        f.fill_in_phase({1.0, c.right}, 0.05);
        f.run();
        const Code* expected[2] = {&c.left, &c.code_right};
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(f.st.mstrcplco[0][ch], expected[ch]->mstrcplco) << "channel " << ch;
            for (int band = 0; band < f.st.ncplfrqshr[0]; ++band) {
                EXPECT_EQ(f.st.cplcoexp[0][ch][band], expected[ch]->cplcoexp) << "channel " << ch;
                EXPECT_EQ(static_cast<uint16_t>(f.st.cplco[0][ch][band]), expected[ch]->cplco) << "channel " << ch;
            }
        }
    }
}

// What a decoder rebuilds from the coupling channel and the coordinates has each channel's band power; the
// coded coordinates are those values truncated to the A/52 4-bit mantissa.
TEST(Coupling, CoordinatesDecodeBackToTheBandPowers) {
    struct Case {
        const char* what;
        int acmod, kbps;
        std::vector<double> gain;
        double amplitude;
        int quiet_band = -1;  // a band where channel 1 is 100 dB down (its coordinate at the exponent cap)
    } cases[] = {
        {"2/0 equal", 2, 192, {1.0, 1.0}, 0.05},
        {"2/0 right quieter", 2, 192, {1.0, 0.3}, 0.05},
        {"2/0 right silent", 2, 192, {1.0, 0.0}, 0.05},
        {"2/0 right far below", 2, 192, {1.0, 0.0001}, 0.05},
        {"3/2 graded", 7, 448, {1.0, 0.5, 0.25, 0.1, 0.02}, 0.05},
        {"3/2 loud: the peak limit raises the coordinates", 7, 448, {1.0, 1.0, 1.0, 1.0, 1.0}, 0.6},
        {"2/0 one band of the right channel almost silent", 2, 192, {1.0, 0.5}, 0.05, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Coupled f(c.acmod, c.kbps);
        f.fill_in_phase(c.gain, c.amplitude);
        if (c.quiet_band >= 0) {
            const Band band = bands_of((cpl_init(f.st), f.st), 0)[c.quiet_band];
            for (int b = 0; b < kBlocks; ++b)
                for (int i = band.lo; i < band.hi; ++i) f.st.tc[b][1][i] *= 1e-5, f.st.tci[b][1][i] *= 1e-5;
        }
        f.run();
        const EncoderState& st = f.st;
        bool limited = false, capped = false;
        for (int g = 0; g < kBlocks; ++g) {
            if (!st.cpltimshrsz[g]) continue;
            ASSERT_TRUE(st.cplinu[g]);
            const int n = st.cpltimshrsz[g];
            const auto bands = bands_of(st, g);
            ASSERT_EQ(static_cast<int>(bands.size()), st.ncplfrqshr[g]);
            for (int band = 0; band < static_cast<int>(bands.size()); ++band) {
                const double cpl = f.coupling_power(g, n, bands[band].lo, bands[band].hi);
                double total = 0.0;
                for (int ch = 0; ch < st.nfchans; ++ch)
                    total += f.original_power(ch, g, n, bands[band].lo, bands[band].hi);
                limited |= st.cplnorm[g][band] == -0.125 / st.peakcpltc[g][band];  // the peak limit
                for (int ch = 0; ch < st.nfchans; ++ch) {
                    SCOPED_TRACE("block " + std::to_string(g) + " band " + std::to_string(band) + " channel " +
                                 std::to_string(ch));
                    const double a = f.original_power(ch, g, n, bands[band].lo, bands[band].hi);
                    const double coord = st.cplcoords[g][ch][band];
                    const double decoded = cpl * (8 * coord) * (8 * coord);
                    if (a == 0.0) {
                        EXPECT_EQ(decoded, 0.0);
                    } else if (c.quiet_band < 0) {  // a step in the band powers blurs the bin gains around it
                        // The coordinate's share is truncated to 23 bits.
                        EXPECT_NEAR(std::sqrt(decoded), std::sqrt(a), 1e-6 * std::sqrt(a) + 0x1p-22 * std::sqrt(total));
                    }

                    const int mstr = st.mstrcplco[g][ch];
                    const int exp = st.cplcoexp[g][ch][band];
                    const double coded = a52_coordinate(mstr, exp, st.cplco[g][ch][band]);
                    const double step = std::ldexp(exp == 15 ? 1.0 / 16 : 1.0 / 32, -(exp + 3 * mstr));
                    capped |= exp == 15 && coord > 0.0;
                    EXPECT_LE(coded, coord);
                    EXPECT_LT(coord - coded, step);
                    if (exp < 15) {
                        EXPECT_GE(coded, std::ldexp(0.5, -(exp + 3 * mstr)));  // the implied leading one
                    }
                }
            }
        }
        EXPECT_EQ(limited, c.amplitude > 0.5);
        EXPECT_EQ(capped, c.quiet_band >= 0);
        // The coupling channel stays a fraction: it never exceeds full scale.
        for (int b = 0; b < kBlocks; ++b)
            for (int i = st.cplstrtmant[b]; i < st.cplendmant[b]; ++i) {
                EXPECT_LE(std::abs(st.tc[b][st.cplchan[b]][i]), 1.0);
                EXPECT_LE(std::abs(st.tci[b][st.cplchan[b]][i]), 1.0);
            }
    }
}

// Where the channels add up in phase, the mix is brought down bin by bin to the power they had; where they
// cancel it is left as it is.
TEST(Coupling, MixKeepsThePowerOfItsPartsBinByBin) {
    Coupled f(2, 192);
    f.fill_in_phase({1.0, 1.0}, 0.05);
    const int split = 163;  // in the middle of the last band (bins 181..216 form the band of sub-bands 12-14)
    for (int b = 0; b < kBlocks; ++b)
        for (int i = split; i < 217; ++i) f.st.tc[b][1][i] = -f.st.tc[b][1][i], f.st.tci[b][1][i] = -f.st.tci[b][1][i];
    f.run();
    for (int b = 0; b < kBlocks; ++b) {
        double cpl = 0.0, parts = 0.0;
        for (int i = 109; i < split - 4; ++i) {  // in phase, beyond the smoothing windows' reach of the split
            cpl += f.coupling_power(b, 1, i, i + 1);
            parts += f.original_power(0, b, 1, i, i + 1) + f.original_power(1, b, 1, i, i + 1);
        }
        EXPECT_NEAR(cpl / parts, 1.0, 1e-5) << "block " << b;
    }
}

// Channels that partly cancel in the mix lose what the mix lost, but a decoder never gets more than the
// channel had.
TEST(Coupling, UncorrelatedChannelsNeverDecodeLouder) {
    Coupled f(7, 448);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> dist(-0.2, 0.2);
    for (int b = 0; b < kBlocks; ++b)
        for (int ch = 0; ch < f.st.nfchans; ++ch)
            for (int i = 0; i < 256; ++i) {
                f.st.tc[b][ch][i] = dist(rng) / (ch + 1);
                f.st.tci[b][ch][i] = dist(rng) / (ch + 1);
            }
    f.run();
    const EncoderState& st = f.st;
    for (int g = 0; g < kBlocks; ++g) {
        if (!st.cpltimshrsz[g]) continue;
        const auto bands = bands_of(st, g);
        for (int band = 0; band < static_cast<int>(bands.size()); ++band) {
            const int n = st.cpltimshrsz[g];
            const double cpl = f.coupling_power(g, n, bands[band].lo, bands[band].hi);
            double total = 0.0;
            for (int ch = 0; ch < st.nfchans; ++ch) {
                const double a = f.original_power(ch, g, n, bands[band].lo, bands[band].hi);
                total += a;
                const double coord =
                    8 * a52_coordinate(st.mstrcplco[g][ch], st.cplcoexp[g][ch][band], st.cplco[g][ch][band]);
                EXPECT_LE(cpl * coord * coord, a * (1.0 + 1e-6)) << "block " << g << " band " << band;
            }
            EXPECT_LE(cpl, total * (1.0 + 1e-6));
            EXPECT_GT(cpl, 0.5 * total);  // the five mixed channels keep most of their power
        }
    }
}

TEST(Coupling, SteadySignalSharesOneCoordinateOverTheFrame) {
    Coupled f(2, 192);
    const double scale[kBlocks] = {1.0, 1.1, 0.95, 1.05, 0.9, 1.0};  // slight changes keep the coordinates
    f.fill_in_phase({1.0, 0.5}, 0.05, scale);
    // Right a little louder in block 4: its share moves, but not far enough for new coordinates.
    for (int i = 0; i < 256; ++i) {
        f.st.tc[4][1][i] *= 1.2;
        f.st.tci[4][1][i] *= 1.2;
    }
    f.run();
    const EncoderState& st = f.st;
    EXPECT_EQ(std::count_if(std::begin(st.cpltimshrsz), std::end(st.cpltimshrsz), [](int16_t n) { return n; }), 1);
    EXPECT_EQ(st.cpltimshrsz[0], 6);
    for (int b = 1; b < kBlocks; ++b) {
        EXPECT_EQ(st.cpltimshrsz[b], 0);
        EXPECT_EQ(st.cplcoe[b][0], 0);
        EXPECT_EQ(st.cplcoe[b][1], 0);
    }
    // Averaged over the six blocks, not taken from block 0 alone.
    const auto bands = bands_of(st, 0);
    for (int band = 0; band < static_cast<int>(bands.size()); ++band) {
        const double l = f.original_power(0, 0, 6, bands[band].lo, bands[band].hi);
        const double r = f.original_power(1, 0, 6, bands[band].lo, bands[band].hi);
        const double r0 = f.original_power(1, 0, 1, bands[band].lo, bands[band].hi);
        const double l0 = f.original_power(0, 0, 1, bands[band].lo, bands[band].hi);
        EXPECT_NEAR(st.cplcoords[0][1][band], 0.125 * std::sqrt(r / (l + r)), 1e-6);
        EXPECT_GT(std::abs(st.cplcoords[0][1][band] - 0.125 * std::sqrt(r0 / (l0 + r0))), 1e-4);
    }
}

// New coordinates where one moves far (or to or from 0) between blocks; each is then shared by its group.
TEST(Coupling, FarMovesOfACoordinateStartNewGroups) {
    struct Case {
        const char* what;
        double first, second;  // gain of the right channel in the first coupling band, blocks 0-2 and 3-5
    } cases[] = {
        {"rising from 0", 0.0, 0.5},
        {"falling to 0", 0.5, 0.0},
        {"rising 20 dB", 0.05, 0.5},
        {"falling 20 dB", 0.5, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Coupled f(2, 192);
        f.fill_in_phase({1.0, 1.0}, 0.05);
        for (int b = 0; b < kBlocks; ++b)
            for (int i = 109; i < 121; ++i) {
                const double gain = b < 3 ? c.first : c.second;
                f.st.tc[b][1][i] *= gain, f.st.tci[b][1][i] *= gain;
            }
        f.run();
        const EncoderState& st = f.st;
        const int16_t groups[kBlocks] = {3, 0, 0, 3, 0, 0};
        for (int b = 0; b < kBlocks; ++b) {
            EXPECT_EQ(st.cpltimshrsz[b], groups[b]) << "block " << b;
            EXPECT_EQ(st.cplcoe[b][0], groups[b] ? 1 : 0) << "block " << b;
            EXPECT_EQ(st.cplcoe[b][1], groups[b] ? 1 : 0) << "block " << b;
        }
        EXPECT_EQ(st.cplcoords[0][1][0] == 0.0, c.first == 0.0);
        EXPECT_EQ(st.cplcoords[3][1][0] == 0.0, c.second == 0.0);
    }
}

// Streams with coupling in every mode that has it play in an independent decoder (strict checking), and
// in-phase tones of different levels in the coupling range come back at their levels: each channel's
// coordinates bring back its share of the coupling channel.
TEST(Coupling, CoupledStreamsDecodeWithAnIndependentDecoder) {
    ASSERT_TRUE(ossra::test::on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    // Slots in the decoder's output order per acmod.
    const std::vector<int> order[8] = {{},        {},           {0, 2},       {0, 2, 1},
                                       {0, 2, 3}, {0, 2, 1, 3}, {0, 2, 3, 4}, {0, 2, 1, 3, 4}};
    constexpr int kFrames = 16;
    ossra::test::TempDir dir;
    for (int fscod = 0; fscod < 3; ++fscod)
        for (int acmod = 2; acmod <= 7; ++acmod) {
            const int nfchans = chanary[acmod];
            // The lowest and the highest data rate that the bandwidth table gives coupling.
            std::vector<int> coupled;
            for (int r = 0; r < 19; ++r) {
                const int16_t word = autobwtab(fscod, r, nfchans);
                if (word > 0 && (word & 0x100)) coupled.push_back(r);
            }
            ASSERT_FALSE(coupled.empty());
            for (const int r : {coupled.front(), coupled.back()}) {
                const int16_t word = autobwtab(fscod, r, nfchans);
                const int kbps = ossra::common::bitratetab[r];
                SCOPED_TRACE("fscod " + std::to_string(fscod) + " acmod " + std::to_string(acmod) + " " +
                             std::to_string(kbps) + " kbit/s");
                // Three tones inside the coupling range, the same phase in every channel, a level per channel.
                const int first_bin = 37 + 12 * (word >> 4 & 15), end_bin = 37 + 12 * ((word & 15) + 3);
                double bins[3];
                for (int t = 0; t < 3; ++t) bins[t] = first_bin + (0.3 + 0.25 * t) * (end_bin - first_bin);
                EngineHarness h(acmod, 0, fscod, kbps);
                h.set_filters(false, false, false);
                const auto signal = [&](int slot, long n) {
                    double x = 0.0;
                    for (int t = 0; t < 3; ++t) x += std::sin(2 * M_PI * bins[t] / 512 * n + t);
                    return 0.1 / (1 + slot) * x;
                };
                const auto stream = h.encode_frames(kFrames, [&](int f) {
                    for (const int slot : order[acmod])
                        for (int k = 0; k < kFrameSamples; ++k)
                            h.pcm[slot][k] = signal(slot, long(f) * kFrameSamples + k);
                });
                ASSERT_TRUE(h.st.cplinu[0]);
                const std::string in = dir.path("cpl.ac3"), out = dir.path("cpl.raw");
                ossra::test::write_file(in, stream);
                int status = 0;
                const std::string log = ossra::test::run_command(
                    "ffmpeg -v error -err_detect crccheck+bitstream+buffer+explode -drc_scale 0 -i " +
                        ossra::test::quoted(in) + " -f s16le -y " + ossra::test::quoted(out) + " 2>&1",
                    &status);
                ASSERT_EQ(status, 0) << log;
                EXPECT_EQ(log, "");
                const auto pcm = ossra::test::read_file(out);
                const int channels = static_cast<int>(order[acmod].size());
                const long samples = static_cast<long>(pcm.size()) / (2 * channels);
                ASSERT_EQ(samples, long(kFrames) * kFrameSamples);
                const long delay = acmod >= 3 ? 256 + 380 : 256;  // the transform, and the multichannel delay line
                for (int c = 0; c < channels; ++c) {
                    double sig = 0.0, err = 0.0;
                    for (long n = 2 * kFrameSamples + delay; n < samples; ++n) {
                        const long at = 2 * (n * channels + c);
                        const int16_t v = static_cast<int16_t>(pcm[at] | pcm[at + 1] << 8);
                        const double x = signal(order[acmod][c], n - delay);
                        sig += x * x;
                        err += (v / 32768.0 - x) * (v / 32768.0 - x);
                    }
                    EXPECT_GT(10 * std::log10(sig / err), 20.0) << "channel " << c;
                }
            }
        }
}

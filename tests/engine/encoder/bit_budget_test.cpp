// Rate control: the SNR-offset search against a search over every offset, the counted bits against the
// packed ones, the skip-field filler with its 511-byte limit, and the smoothed offset.
#include "engine/encoder/bit_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/encoder/bit_allocation.h"
#include "engine/encoder/frame_writer.h"
#include "tests/engine/encoder/engine_harness.h"
#include "tests/support/oracle.h"
#include "tests/support/stream_checker.h"

using namespace ossra::enc;
using namespace ossra::enc::test;
using namespace ossra::test;

namespace {

void fill_mix(EngineHarness& h, int frame, double noise) {
    for (int s = 0; s < kSlots; ++s) {
        fill_noise(h.pcm[s], noise, 100u * frame + s);
        for (int k = 0; k < kFrameSamples; ++k)
            h.pcm[s][k] += 0.2 * std::sin(0.021 * (s + 2) * (frame * kFrameSamples + k));
    }
}

// Search value of the frame's offsets (the same in every block and channel).
int search_value(const EncoderState& st) { return (st.csnroffst[0] - 15) * 16 + st.fsnroffst[0][0]; }

void set_search_value(EncoderState& st, int v) {
    for (int b = 0; b < kBlocks; ++b) {
        st.csnroffst[b] = static_cast<int16_t>((v + 240) / 16);
        st.cplfsnroffst[b] = st.lfefsnroffst[b] = static_cast<int16_t>((v + 240) % 16);
        for (int ch = 0; ch < kMaxFbw; ++ch) st.fsnroffst[b][ch] = st.cplfsnroffst[b];
    }
}

struct Config {
    int acmod, lfeon, fscod, kbps;
    double noise;
};

}  // namespace

TEST(BitBudget, SearchFindsTheLargestOffsetThatFitsAndTheCountsArePacked) {
    const Config configs[] = {
        {1, 0, 0, 56, 0.05}, {2, 0, 1, 256, 0.2}, {7, 1, 0, 448, 0.1}, {1, 0, 2, 640, 0.3}, {6, 0, 2, 192, 0.0},
    };
    for (const auto& c : configs) {
        SCOPED_TRACE("acmod " + std::to_string(c.acmod) + " " + std::to_string(c.kbps) + " kbit/s");
        EngineHarness h(c.acmod, c.lfeon, c.fscod, c.kbps);
        for (int f = 0; f < 2; ++f) {
            fill_mix(h, f, c.noise);
            ASSERT_EQ(h.encode().status, kStatusOk);
        }
        EncoderState& st = h.st;
        const int found = search_value(st);
        const Frame frame = check_frame(h.frame_bytes().data(), h.frame_bytes().size());
        ASSERT_TRUE(frame.ok()) << frame.errors.front();
        for (int b = 0; b < kBlocks; ++b) {
            EXPECT_EQ(frame.blocks[b].side_bits, st.fixedbits[b] + st.skipbits[b]) << b;
            EXPECT_EQ(frame.blocks[b].mant_bits, st.mantbits[b]) << b;
            EXPECT_EQ(frame.blocks[b].csnroffst, st.csnroffst[b]);
        }
        EXPECT_EQ(frame.waste_bits, st.wastebits);

        // Every offset from the largest down, on the frame's own analysis. The bisection relies on the
        // mantissa bits growing with the offset; grouped codes break that by a few bits now and then (a step
        // that moves one of four 5-level mantissas up saves a group), so on programme material one frame in
        // fifty to a hundred keeps an offset two or three steps below the largest that fits.
        bsi_e(st);
        xbitcnt(st);
        int best = -240;
        for (int v = 783; v > -240; --v) {
            set_search_value(st, v);
            if (calcbitalloc(st) >= 0) {
                best = v;
                break;
            }
        }
        EXPECT_EQ(found, best);
    }
}

TEST(BitBudget, SkipFieldsStopAt511BytesAndTheRestFlowsOn) {
    ASSERT_TRUE(on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    TempDir dir;
    for (int kbps : {576, 640}) {
        SCOPED_TRACE(std::to_string(kbps) + " kbit/s");
        EngineHarness h(1, 0, 2, kbps);
        h.clear_input();
        ASSERT_EQ(h.encode().status, kStatusOk);  // silence: the search fills the frame with mantissas
        ASSERT_TRUE(check_frame(h.frame_bytes().data(), h.frame_bytes().size()).ok());

        // The same frame without mantissas: the spread asks for more than a skip field holds.
        EncoderState& st = h.st;
        bsi_e(st);
        xbitcnt(st);
        for (int b = 0; b < kBlocks; ++b) {
            st.mantbits[b] = 0;
            for (auto& row : (*st.bap)[b]) std::fill(std::begin(row), std::end(row), int16_t{0});
        }
        set_search_value(st, -240);
        EXPECT_GE(set_skipbits(st), 0);
        EXPECT_EQ(*std::max_element(st.skipl, st.skipl + kBlocks), 511);
        EXPECT_EQ(st.skipl[5], 511);  // what earlier blocks could not take flowed on
        EXPECT_GT(st.wastebits, 0);
        st.pkerror = 0;
        clear_mantissa_widths(st);
        for (int b = 0; b < kBlocks; ++b) {
            xcall(st, b);
            mcall(st, b);
        }
        auxdat_e(st);
        crc_e(st);
        ASSERT_EQ(st.pkerror, 0);
        const auto bytes = words_to_bytes(st.pkbuf, st.noutwords);
        const Frame f = check_frame(bytes.data(), bytes.size());
        ASSERT_TRUE(f.ok()) << f.errors.front();

        const std::string path = dir.path("filler.ac3");
        write_file(path, bytes);
        int status = -1;
        const std::string messages = run_command(
            "ffmpeg -nostdin -hide_banner -v error -err_detect crccheck+bitstream+buffer+explode -f ac3 -i " +
                quoted(path) + " -f null - 2>&1",
            &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(messages, "");
    }
}

TEST(BitBudget, FillerBringsBlockEndsToEvenlySpacedPoints) {
    struct Case {
        int npkbits, share;
    } cases[] = {{1536, 256}, {1792, 299}, {1104, 184}};
    for (const auto& c : cases) {
        auto state = new_encoder_state();
        EncoderState& st = *state;
        st.npkbits = static_cast<int16_t>(c.npkbits);
        st.n5_8bits = static_cast<int16_t>(c.npkbits * 5 / 8);
        st.n3_8bits = static_cast<int16_t>(c.npkbits - st.n5_8bits);
        st.auxbits = 18;
        st.nallocbits = static_cast<int16_t>(c.npkbits - st.auxbits);
        st.fixedbits[3] = static_cast<int16_t>(c.share + 12);  // block 3 ends past its point
        st.nallocbits = static_cast<int16_t>(st.nallocbits - st.fixedbits[3]);
        EXPECT_GE(set_skipbits(st), 0) << c.npkbits;
        EXPECT_EQ(st.skipl[0], (c.share - 9) / 8);
        int end = 0;
        for (int b = 0; b < kBlocks; ++b) {
            end += st.fixedbits[b] + st.skipbits[b];
            if (b != 3) {
                EXPECT_LE(end, (b + 1) * c.share) << b;
            }
            if (st.skiple[b] && b < 5) {  // block 5 stops short by the auxiliary field
                EXPECT_LT((b + 1) * c.share - end, 8) << b;
            }
        }
        EXPECT_EQ(st.skiple[3], 0);  // past its point already
        EXPECT_EQ(st.wastebits,
                  st.nallocbits - (st.skipbits[0] + st.skipbits[1] + st.skipbits[2] + st.skipbits[4] + st.skipbits[5]));
    }
}

TEST(BitBudget, PhaseCorrectionDataAlwaysOpensTheSkipField) {
    auto state = new_encoder_state();
    EncoderState& st = *state;
    st.npkbits = 1536, st.n5_8bits = 960, st.n3_8bits = 576, st.auxbits = 18;
    st.skipdatal[1] = 2;  // counted in the block's fixed bits
    st.phscore[1] = 1;
    st.fixedbits[0] = 250;  // block 0 ends 6 bits short of its point: too few for a skip length
    st.fixedbits[1] = 270;  // block 1 ends past its point
    st.nallocbits = static_cast<int16_t>(1536 - 18 - 520);
    set_skipbits(st);
    EXPECT_EQ(st.skiple[0], 0);
    EXPECT_EQ(st.skiple[1], 1);
    EXPECT_EQ(st.skipl[1], 2);
    EXPECT_EQ(st.skipbits[1], 0);
}

TEST(BitBudget, NoFittingOffsetLeavesNoMantissas) {
    EngineHarness h(2, 0, 0, 192);
    fill_mix(h, 0, 0.3);
    ASSERT_EQ(h.encode().status, kStatusOk);
    EncoderState& st = h.st;
    bsi_e(st);
    xbitcnt(st);
    st.nallocbits = 20;
    gbita_e(st);
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(st.mantbits[b], 0);
        EXPECT_EQ(st.csnroffst[b], 0);
        EXPECT_EQ(st.fsnroffst[b][1], 0);
        for (int k = 0; k < 256; ++k) ASSERT_EQ((*st.bap)[b][0][k], 0);
    }
}

TEST(BitBudget, SmoothedOffsetRisesSlowlyAndFallsFast) {
    struct Case {
        double start;
        int16_t csnroffst;
        double expected;
    } cases[] = {
        {0.2, 32, 0.5 - 0.3 * std::pow(0.995, 6)},
        {0.5, 16, 0.25 + 0.25 * std::pow(0.71, 6)},
        {0.25, 16, 0.25},
    };
    for (const auto& c : cases) {
        auto state = new_encoder_state();
        state->snroff_avg = c.start;
        for (int b = 0; b < kBlocks; ++b) state->csnroffst[b] = c.csnroffst;
        snravg(*state);
        EXPECT_NEAR(state->snroff_avg, c.expected, 1e-12);
    }
}

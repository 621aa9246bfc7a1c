// The engine's output pinned bit for bit: a fixed set of streams (modes, rates, sample rates with 44.1 kHz
// padding, filters on and off, profiles, the alternate syntax, transients, quiet input, silence) and the two
// auxiliary functions, each reduced to a checksum of every byte it produced. A change meant to leave the
// arithmetic alone (a faster stage) must leave every checksum as it is; a change of behaviour updates the table
// on purpose, with the values the failure prints.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/engine/encoder/aux_harness.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

constexpr int kFrames = 10;

// FNV-1a over bytes.
struct Checksum {
    uint64_t value = 0xCBF29CE484222325ull;
    void add(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 0x100000001B3ull;
    }
};

enum class Signal { programme, loud, quiet, silence };

// Tones and low-passed noise per slot; the programme has noise bursts that switch blocks, the loud signal
// reaches full scale with bursts, the quiet one sits near the silence thresholds.
void fill(EngineHarness& h, Signal signal, int frame, int fs) {
    const double level = signal == Signal::loud ? 3.0 : signal == Signal::quiet ? 0.0004 : 1.0;
    for (int s = 0; s < kSlots; ++s) {
        if (signal == Signal::silence) {
            std::fill(h.pcm[s].begin(), h.pcm[s].end(), 0.0);
            continue;
        }
        uint32_t seed = 777u + 131u * s + 7919u * frame;
        double lp = 0;
        for (int k = 0; k < kFrameSamples; ++k) {
            const long n = static_cast<long>(frame) * kFrameSamples + k;
            const double t = n / static_cast<double>(fs);
            seed = seed * 1664525u + 1013904223u;
            lp = 0.7 * lp + 0.3 * ((seed >> 8) / 8388608.0 - 1.0);
            double v;
            if (s == kSlotLfe) {
                v = 0.3 * std::sin(2 * M_PI * 50 * t) + 0.1 * std::sin(2 * M_PI * 170 * t);
            } else {
                const bool burst = (n / 900 + s) % 4 == 0 && n % 900 > 500;
                v = 0.15 * std::sin(2 * M_PI * (330 + 150 * s) * t) + 0.05 * std::sin(2 * M_PI * (5200 + 900 * s) * t) +
                    (burst ? 0.6 : 0.02) * lp;
            }
            h.pcm[s][k] = std::clamp(level * v, -1.0, 1.0);
        }
    }
}

struct Case {
    const char* name;
    int acmod, lfeon, fscod, kbps;
    bool filters;
    int comp_type;
    bool alternate;
    Signal signal;
    uint64_t checksum;
};

// clang-format off
const Case kCases[] = {
    {"5.1 448 filters",        7, 1, 0, 448, true,  1, false, Signal::programme, 0x607471bb97a1a2f5},
    {"5.1 448 plain",          7, 1, 0, 448, false, 0, false, Signal::programme, 0xffed691b1900f775},
    {"3/2 640 loud",           7, 0, 0, 640, true,  5, false, Signal::loud,      0x8c09e20a7c73d20c},
    {"3/2 576 44.1 padded",    7, 1, 1, 576, true,  2, false, Signal::programme, 0xaa2fd1a07ce5865e},
    {"3/1 384 alternate",      5, 1, 1, 384, true,  3, true,  Signal::programme, 0xb049a4f4079fbdc4},
    {"2/2 640 32k quiet",      6, 0, 2, 640, true,  1, false, Signal::quiet,     0x87b67dca4a8df420},
    {"2/1 256 32k silence",    4, 1, 2, 256, true,  1, false, Signal::silence,   0x2f159ff57426b302},
    {"3/0 320 44.1 plain",     3, 0, 1, 320, false, 4, false, Signal::programme, 0x3c4a8735532a990a},
    {"2/0 192 filters",        2, 0, 0, 192, true,  1, false, Signal::programme, 0x82e8b8b36a68312a},
    {"2/0 384 plain",          2, 1, 0, 384, false, 0, false, Signal::loud,      0xf19d1059dc49db71},
    {"1+1 128 alternate",      0, 0, 0, 128, true,  2, true,  Signal::programme, 0xa3a6f32aff37c350},
    {"1/0 56 32k",             1, 0, 2, 56,  true,  1, false, Signal::programme, 0x2dd334f1a1c97280},
    {"1/0 96 44.1 quiet",      1, 1, 1, 96,  true,  0, false, Signal::quiet,     0x1c4d3ae8a1e768cb},
};
// clang-format on

constexpr unsigned kRfPreemphasis = 0x4000;

uint64_t encode_case(const Case& c, bool avx, int& switched_blocks) {
    EngineHarness h(c.acmod, c.lfeon, c.fscod, c.kbps);
    h.st.avx = avx;
    h.set_filters(c.filters, c.filters, c.filters);
    h.set_comp_type(c.comp_type);
    h.set_alternate_syntax(c.alternate);
    if (c.filters) h.list.filterword = static_cast<uint16_t>(h.list.filterword | kRfPreemphasis);
    static const int kSampleRates[3] = {48000, 44100, 32000};
    const int fs = kSampleRates[c.fscod];
    Checksum sum;
    int64_t ideal_words = 0, actual_words = 0;
    for (int f = 0; f < kFrames; ++f) {
        fill(h, c.signal, f, fs);
        const int pad = c.fscod == 1 && actual_words * 44100 < ideal_words;
        h.set_mode(c.acmod, c.lfeon, c.fscod, c.kbps, pad);
        const OSSRA_SIP r = h.encode();
        EXPECT_EQ(r.status, 0) << c.name << " frame " << f;
        const auto bytes = h.frame_bytes();
        sum.add(bytes.data(), bytes.size());
        sum.add(&h.out().snroff_avg, sizeof h.out().snroff_avg);
        ideal_words += int64_t{c.kbps} * 96000;
        actual_words += h.out().noutwords;
        for (int b = 0; b < kBlocks; ++b)
            for (int ch = 0; ch < h.st.nfchans; ++ch) switched_blocks += h.st.blksw[b][ch];
    }
    return sum.value;
}

}  // namespace

TEST(GoldenOutput, EveryStreamKeepsItsChecksum) {
    // Through the two-lane kernels, and through the four-lane ones where the processor has AVX.
    for (const bool avx : {false, true}) {
        if (avx && !__builtin_cpu_supports("avx")) continue;
        SCOPED_TRACE(avx ? "AVX kernels" : "SSE2 kernels");
        int switched_blocks = 0;
        for (const Case& c : kCases) {
            const uint64_t got = encode_case(c, avx, switched_blocks);
            EXPECT_EQ(got, c.checksum) << c.name << ": now 0x" << std::hex << got;
        }
        EXPECT_GT(switched_blocks, 0) << "the set no longer reaches the short transforms";
    }
}

// De-emphasis and the surround phase shift (with attenuation, and the plain delay of the other slots).
TEST(GoldenOutput, AuxiliaryFunctionsKeepTheirChecksums) {
    struct AuxCase {
        const char* name;
        int16_t function;
        unsigned modeword, length;
        uint64_t checksum;
    };
    const AuxCase cases[] = {
        {"de-emphasis 3/2 44.1", kFnDeemph, 7 | 1u << 12, kFrameSamples / 8, 0xabc1638effef5f85},
        {"phase shift 3/2+LFE attenuated", kFnPhase90, 7 | 8 | 0x10 | 0x20, 2, 0x0a34d2ab87821564},
        {"phase shift 2/2", kFnPhase90, 6 | 0x10, 2, 0x2ac43e917c0ce132},
    };
    for (const AuxCase& c : cases) {
        AuxHarness h;
        Checksum sum;
        for (int f = 0; f < 4; ++f) {
            for (int s = 0; s < kSlots; ++s) fill_noise(h.src[s], 0.5, 100 * f + s);
            h.call(c.function, c.modeword, c.length);
            for (const auto& d : h.dst) sum.add(d.data(), d.size() * sizeof(double));
        }
        EXPECT_EQ(sum.value, c.checksum) << c.name << ": now 0x" << std::hex << sum.value;
    }
}

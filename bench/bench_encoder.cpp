// Frames per second of the encoder engine through its call record, for a few modes and rates, with the
// kernels four doubles to a register (avx:1, where the processor has AVX) and two (avx:0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/encoder/encoder_engine.h"
#include "engine/encoder/encoder_state.h"

using namespace ossra::enc;

namespace {

// Each run times one combination of coding mode, LFE flag, rate index and kernel width. Setup
// stays ahead of the timed loop, so only the encode calls count.
void encode_frames(benchmark::State& state) {
    const int acmod = static_cast<int>(state.range(0));
    const int lfeon = static_cast<int>(state.range(1));
    const int rate_index = static_cast<int>(state.range(2));
    auto engine = new_encoder_state();
    // The new engine's own flag must be read before the assignment below overwrites it; an avx:1
    // run is skipped when it is off.
    if (state.range(3) && !engine->avx) {
        state.SkipWithError("no AVX here");
        return;
    }
    engine->avx = state.range(3) != 0;
    ossra_sub(*engine, {kFnReset, 0, nullptr, 0});

    std::vector<double> pcm(kSlots * kFrameSamples);
    // Slot s carries a sine of 0.01 * (s + 1) radians per sample, so no two channels match. The
    // integer pattern adds -0.06 to 0.06, which keeps peaks within 0.36, and the input is the same
    // on every run.
    for (int s = 0; s < kSlots; ++s)
        for (int k = 0; k < kFrameSamples; ++k)
            pcm[s * kFrameSamples + k] = 0.3 * std::sin(0.01 * (s + 1) * k) + 0.01 * ((k * 7919) % 13 - 6);
    const double* slots[kSlots];
    for (int s = 0; s < kSlots; ++s) slots[s] = &pcm[s * kFrameSamples];
    const int16_t strides[kSlots] = {1, 1, 1, 1, 1, 1};
    const int16_t modifiers[kSlots] = {};
    const int16_t bsi[6] = {1, 31, 0, 0, 0, 0};
    std::vector<uint16_t> out(kMaxFrameWords);

    ENC_PARAM_LIST list{};
    list.count = 18;
    list.pcmbufptr = slots;
    list.pcmbufoff = strides;
    list.pcmbufmod = modifiers;
    list.codingword = CodingWord{.acmod = acmod, .lfeon = lfeon, .comp_type = 1}.pack();  // 48 kHz, profile 1
    list.pkbufptr = out.data();
    // Two size codes share each data rate: rate index 15 becomes 30, the even code of its pair.
    list.frmsizeword = FrameSizeWord{.frmsizecod = 2 * rate_index}.pack();
    list.filterword = FilterWord{.hpfon = 1, .lfelpfon = 1, .bwlpfon = 1}.pack();  // input filters on
    list.bsiwords = bsi;
    for (auto _ : state) {
        const OSSRA_SIP r = ossra_sub(*engine, {kFnEncode, 0, &list, 0});
        benchmark::DoNotOptimize(r);
        if (r.status != 0) state.SkipWithError("frame refused");
    }
    // One iteration encodes one frame, so the iteration rate is the frame rate.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Six runs: three stream layouts, each with avx on and off.
BENCHMARK(encode_frames)
    ->ArgsProduct({{7}, {1}, {15}, {1, 0}})
    ->ArgsProduct({{2}, {0}, {10}, {1, 0}})
    ->ArgsProduct({{1}, {0}, {6}, {1, 0}})
    ->ArgNames({"acmod", "lfe", "rate", "avx"});

BENCHMARK_MAIN();

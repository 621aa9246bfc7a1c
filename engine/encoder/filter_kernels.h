// The input filters' recurrences, several channels to a register, for a register of W doubles. The same
// source is compiled twice: for two lanes (input_filters.cpp, every x86-64 machine) and for four
// (input_filters_avx.cpp, where the processor has AVX). Every lane does exactly the operations of one channel
// on its own, in the same order, so both give the same bits. Everything here stays local to the file that
// includes it, so that neither build's code can take the other's place.
#pragma once

#include <type_traits>

#include "engine/encoder/encoder_state.h"
#include "engine/encoder/input_filters.h"
#include "engine/encoder/lanes.h"

namespace ossra::enc {

// The four-lane builds, in input_filters_avx.cpp: call them only where the processor has AVX.
namespace avx {
void hpf_channels(const double* const* src, const int* src_stride, double* const* dst, double* const* state,
                  int channels, int count, double gain, double coef);
void biquad_sections(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int sections, int channels, int count);
void bandwidth_and_lfe(double* const* bufs, double* const* states, double* lfe, double* lfe_state, const double* bw,
                       int full, int count);
}  // namespace avx

namespace {

// Up to six channels W to a register: group g holds channels W g .. W g + W - 1 in its lanes; lanes past the
// last channel repeat it and are never written back.
template <int W>
struct ChannelGroups {
    const double* in[kMaxChans + W];
    int stride[kMaxChans + W];
    double* const* out;
    int channels;

    ChannelGroups(const double* const* src, const int* src_stride, double* const* dst, int count)
        : out(dst), channels(count) {
        for (int c = 0; c < kMaxChans + W; ++c) {
            const int from = c < channels ? c : channels - 1;
            in[c] = src[from];
            stride[c] = src_stride ? src_stride[from] : 1;
        }
    }
    LanesOf<W> read(int g, int n) const {
        LanesOf<W> v;
        for (int l = 0; l < W; ++l) v[l] = in[W * g + l][n * stride[W * g + l]];
        return v;
    }
    void write(int g, int n, LanesOf<W> y) const {
        for (int l = 0; l < W; ++l)
            if (W * g + l < channels) out[W * g + l][n] = y[l];
    }
};

// Calls f with the number of groups of W among `channels` (1 to 6) as a compile-time constant.
template <int W, class F>
void with_groups(int channels, F f) {
    switch ((channels + W - 1) / W) {
        case 1: f(std::integral_constant<int, 1>{}); break;
        case 2: f(std::integral_constant<int, 2>{}); break;
        default:
            if constexpr (W == 2) f(std::integral_constant<int, 3>{});
            break;
    }
}

// The DC high-pass: y := g x - s; s := s + k y, each channel's state a single value.
template <int W>
void hpf_channels(const double* const* src, const int* src_stride, double* const* dst, double* const* state,
                  int channels, int count, double gain, double coef) {
    const ChannelGroups<W> io(src, src_stride, dst, channels);
    with_groups<W>(channels, [&](auto groups) {
        constexpr int G = decltype(groups)::value;
        LanesOf<W> s[G];
        for (int g = 0; g < G; ++g)
            for (int l = 0; l < W; ++l) s[g][l] = *state[W * g + l < channels ? W * g + l : W * g];
        for (int n = 0; n < count; ++n) {
#pragma GCC unroll 3
            for (int g = 0; g < G; ++g) {
                const LanesOf<W> y = gain * io.read(g, n) - s[g];
                s[g] = s[g] + coef * y;
                io.write(g, n, y);
            }
        }
        for (int g = 0; g < G; ++g)
            for (int l = 0; l < W && W * g + l < channels; ++l) *state[W * g + l] = s[g][l];
    });
}

// The section recurrence on W channels at once, its states in registers: the outputs y1, y2 and inputs x1,
// x2 of the last two samples. y := 2 (-y1 a1/2) - y2 a2 + x b0 + 2 (x1 b1/2) + x2 b2, as biquad_step sums it;
// c[0] holds -a1/2 (y1 (-a1/2) is exactly -y1 a1/2). The result goes where y2 and x where x2 was: the
// registers of the newer and the older sample swap roles from one sample to the next instead of moving.
template <int W>
struct SectionLanes {
    LanesOf<W> c[5];
    LanesOf<W> newer_y, older_y, newer_x, older_x;

    // Section k of one channel's state and coefficients into lane `lane`.
    void load_lane(int lane, const double* state, const double* coef) {
        for (int j = 0; j < 5; ++j) c[j][lane] = coef[j];
        c[0][lane] = -coef[0];
        newer_y[lane] = state[0];
        older_y[lane] = state[1];
        newer_x[lane] = state[2];
        older_x[lane] = state[3];
    }
    void save_lane(int lane, double* state) const {
        state[0] = newer_y[lane];
        state[1] = older_y[lane];
        state[2] = newer_x[lane];
        state[3] = older_x[lane];
    }
};

template <int W>
inline LanesOf<W> section_step(SectionLanes<W>& q, LanesOf<W> x, bool odd) {
    LanesOf<W>& y1 = odd ? q.older_y : q.newer_y;
    LanesOf<W>& y2 = odd ? q.newer_y : q.older_y;
    LanesOf<W>& x1 = odd ? q.older_x : q.newer_x;
    LanesOf<W>& x2 = odd ? q.newer_x : q.older_x;
    // Doubling as a sum, v + v, which is 2 v exactly: the products keep the multipliers and the sums the adders.
    const LanesOf<W> p0 = y1 * q.c[0], p3 = x1 * q.c[3];
    const LanesOf<W> y = (p0 + p0) - y2 * q.c[1] + x * q.c[2] + (p3 + p3) + x2 * q.c[4];
    x2 = x;
    y2 = y;
    return y;
}

// The sections of G groups of W channels with the same coefficients, their states loaded and given back.
template <int W, int G, int Sections>
struct GroupCascades {
    SectionLanes<W> sec[G > 0 ? G : 1][Sections];

    GroupCascades(double* const* state, const double* coef, int channels) {
        for (int g = 0; g < G; ++g)
            for (int k = 0; k < Sections; ++k)
                for (int l = 0; l < W; ++l)
                    sec[g][k].load_lane(l, state[W * g + l < channels ? W * g + l : W * g] + 4 * k, coef + 5 * k);
    }
    void save(double* const* state, int channels) const {
        for (int g = 0; g < G; ++g)
            for (int k = 0; k < Sections; ++k)
                for (int l = 0; l < W && W * g + l < channels; ++l) sec[g][k].save_lane(l, state[W * g + l] + 4 * k);
    }
    // Step n of the cascades, skewed: section k takes sample n - k, its input what section k - 1 gave in the
    // step before. Each sample still passes the sections in order, but the sections' work within one step is
    // independent, so the processor runs it side by side. Where Edge, sections without a sample
    // (n - k outside 0 .. count - 1) rest; n is odd where `odd` is.
    template <bool Edge>
    void step(const ChannelGroups<W>& io, int n, int count, bool odd) {
#pragma GCC unroll 3
        for (int g = 0; g < G; ++g) {
#pragma GCC unroll 4
            for (int k = Sections - 1; k >= 0; --k) {
                const int m = n - k;
                if (Edge && (m < 0 || m >= count)) continue;
                const LanesOf<W> x = k == 0 ? io.read(g, m) : carry[g][k - 1];
                const LanesOf<W> y = section_step(sec[g][k], x, odd != (k % 2 == 1));  // sample m odd
                if (k == Sections - 1)
                    io.write(g, m, y);
                else
                    carry[g][k] = y;
            }
        }
    }

private:
    LanesOf<W> carry[G > 0 ? G : 1][Sections] = {};  // each section's last output, the next section's input
};

// Steps 0 .. count + Depth - 2 of skewed cascades Depth sections deep (count even): the first and last
// Depth - 1 steps, where some sections rest, one at a time; the steps between in pairs of fixed parity.
// step(n, odd, edge) with edge a compile-time bool.
template <int Depth, class Step>
void run_skewed(int count, Step step) {
    int n = 0;
    for (; n < Depth - 1; ++n) step(n, n % 2 == 1, std::true_type{});
    constexpr bool odd = (Depth - 1) % 2 == 1;
    for (; n + 1 < count; n += 2) {
        step(n, odd, std::false_type{});
        step(n + 1, !odd, std::false_type{});
    }
    for (; n < count + Depth - 1; ++n) step(n, n % 2 == 1, std::true_type{});
}

// Sections fixed at compile time, so that every group's and section's recurrence can run alongside the
// others. Needs an even count.
template <int W, int Sections>
void biquad_channels(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int channels, int count) {
    const ChannelGroups<W> io(src, nullptr, dst, channels);
    with_groups<W>(channels, [&](auto groups) {
        GroupCascades<W, decltype(groups)::value, Sections> c(state, coef, channels);
        run_skewed<Sections>(count, [&](int n, bool odd, auto edge) { c.template step<edge()>(io, n, count, odd); });
        c.save(state, channels);
    });
}

template <int W>
void biquad_sections(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int sections, int channels, int count) {
    switch (sections) {
        case 1: biquad_channels<W, 1>(src, dst, state, coef, channels, count); break;
        case 2: biquad_channels<W, 2>(src, dst, state, coef, channels, count); break;
        case 3: biquad_channels<W, 3>(src, dst, state, coef, channels, count); break;
        default: biquad_channels<W, 4>(src, dst, state, coef, channels, count); break;
    }
}

// The bandwidth low-pass of an odd number of full-bandwidth channels, the LFE low-pass beside the last of
// them in a register of two: there each lane takes its own coefficients, and the fourth section serves the
// LFE alone (its other lane is never kept). The channels before the last go W to a register. Every
// channel's result is biquad's.
template <int W, int Front>
void bandwidth_and_lfe_channels(double* const* bufs, double* const* states, double* lfe, double* lfe_state,
                                const double* bw, int count) {
    constexpr int kBandwidthSections = 3, kLfeSections = 4;
    constexpr int G = (Front + W - 1) / W;
    const double* lc = &lfecoef[0][0];
    GroupCascades<W, G, kBandwidthSections> front(states, bw, Front);
    SectionLanes<2> mixed[kLfeSections];
    for (int k = 0; k < kLfeSections; ++k) {
        const bool shared = k < kBandwidthSections;
        mixed[k].load_lane(0, shared ? states[Front] + 4 * k : lfe_state + 4 * k, shared ? bw + 5 * k : lc + 5 * k);
        mixed[k].load_lane(1, lfe_state + 4 * k, lc + 5 * k);
    }
    const ChannelGroups<W> io(bufs, nullptr, bufs, Front > 0 ? Front : 1);
    double* last = bufs[Front];
    // Skewed as the front's cascades are; the last channel leaves after the third section, the LFE after the
    // fourth.
    // Skewed as the front is: the last channel leaves after the third section, the LFE after the fourth.
    LanesOf<2> carry[kLfeSections] = {};
    run_skewed<kLfeSections>(count, [&](int n, bool odd, auto edge) {
        if (G > 0) front.template step<edge()>(io, n, count, odd);
#pragma GCC unroll 4
        for (int k = kLfeSections - 1; k >= 0; --k) {
            const int m = n - k;
            if (edge() && (m < 0 || m >= count)) continue;
            const LanesOf<2> x = k == 0 ? LanesOf<2>{last[m], lfe[m]} : carry[k - 1];
            carry[k] = section_step(mixed[k], x, odd != (k % 2 == 1));
            if (k == kBandwidthSections - 1) last[m] = carry[k][0];
            if (k == kLfeSections - 1) lfe[m] = carry[k][1];
        }
    });
    front.save(states, Front);
    for (int k = 0; k < kLfeSections; ++k) {
        if (k < kBandwidthSections) mixed[k].save_lane(0, states[Front] + 4 * k);
        mixed[k].save_lane(1, lfe_state + 4 * k);
    }
}

// For 1, 3 or 5 full-bandwidth channels and an even count.
template <int W>
void bandwidth_and_lfe(double* const* bufs, double* const* states, double* lfe, double* lfe_state, const double* bw,
                       int full, int count) {
    switch (full) {
        case 1: bandwidth_and_lfe_channels<W, 0>(bufs, states, lfe, lfe_state, bw, count); break;
        case 3: bandwidth_and_lfe_channels<W, 2>(bufs, states, lfe, lfe_state, bw, count); break;
        default: bandwidth_and_lfe_channels<W, 4>(bufs, states, lfe, lfe_state, bw, count); break;
    }
}

}  // namespace
}  // namespace ossra::enc

#include "engine/encoder/input_filters.h"

#include <type_traits>

#include "engine/common/fixed_point.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

using common::Lanes;

namespace {

constexpr double kInputGain = 0.49975;  // just under one half: headroom for the later stages
constexpr double kHpfCoef = 0.0001;     // DC high-pass pole at 0.9999

}  // namespace

const double lfecoef[4][5] = {
    {-0.994436, 0.988917, 0.063059, -0.063037, 0.063059},
    {-0.9974555, 0.995118, 0.222851, -0.222748, 0.222851},
    {-0.9957155, 0.99155, 0.008162, -0.008103, 0.008162},
    {-0.999094, 0.998448, 0.134852, -0.1347225, 0.134852},
};

namespace {

// Runs `step` over `count` samples of up to six channels, two to a register: pair p holds channels 2p and
// 2p + 1 in its lanes; an odd last channel fills both lanes of its pair, and only lane 0 is written back.
// step(p, x) takes pair p's input and returns its output, keeping the pair's state itself.
template <int Pairs, class Step>
inline void in_pairs(const double* const* src, const int* src_stride, double* const* dst, int channels, int count,
                     Step step)
{
    const double* in[2 * Pairs];
    int stride[2 * Pairs];
    for (int c = 0; c < 2 * Pairs; ++c) {
        const int from = c < channels ? c : channels - 1;
        in[c] = src[from];
        stride[c] = src_stride ? src_stride[from] : 1;
    }
    for (int i = 0; i < count; ++i) {
        for (int p = 0; p < Pairs; ++p) {
            const Lanes y = step(p, Lanes{in[2 * p][i * stride[2 * p]], in[2 * p + 1][i * stride[2 * p + 1]]});
            dst[2 * p][i] = y[0];
            if (2 * p + 1 < channels) dst[2 * p + 1][i] = y[1];
        }
    }
}

// Calls f with the number of channel pairs (1 to 3) as a compile-time constant.
template <class F>
void with_pairs(int channels, F f)
{
    switch ((channels + 1) / 2) {
    case 1: f(std::integral_constant<int, 1>{}); break;
    case 2: f(std::integral_constant<int, 2>{}); break;
    default: f(std::integral_constant<int, 3>{}); break;
    }
}

// Value j of the states of the channels of pair p, and back.
Lanes load_pair(double* const* state, int p, int j, int channels)
{
    return Lanes{state[2 * p][j], state[2 * p + 1 < channels ? 2 * p + 1 : 2 * p][j]};
}

void store_pair(double* const* state, int p, int j, int channels, Lanes v)
{
    state[2 * p][j] = v[0];
    if (2 * p + 1 < channels) state[2 * p + 1][j] = v[1];
}

}  // namespace

void hpf(EncoderState& st, const double* const* src, const int* src_stride)
{
    const int channels = st.nchans;
    double* dst[kMaxChans];
    for (int ch = 0; ch < channels; ++ch) dst[ch] = st.filtbuf[ch];
    if (!st.hpfon) {
        for (int ch = 0; ch < channels; ++ch) sclsamps(src[ch], src_stride[ch], dst[ch], 1, kBlockSamples, kInputGain);
        return;
    }
    // y := g x - s; s := s + k y.
    double* state[kMaxChans];
    for (int ch = 0; ch < channels; ++ch) state[ch] = &st.hpfval[ch];
    with_pairs(channels, [&](auto pairs) {
        constexpr int P = decltype(pairs)::value;
        Lanes s[P];
        for (int p = 0; p < P; ++p) s[p] = load_pair(state, p, 0, channels);
        in_pairs<P>(src, src_stride, dst, channels, kBlockSamples, [&](int p, Lanes x) {
            const Lanes y = kInputGain * x - s[p];
            s[p] = s[p] + kHpfCoef * y;
            return y;
        });
        for (int p = 0; p < P; ++p) store_pair(state, p, 0, channels, s[p]);
    });
}

void sclsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain)
{
    for (int i = 0; i < count; ++i) dst[i * dst_stride] = gain * src[i * src_stride];
}

void lpf(EncoderState& st)
{
    // The LFE low-pass delays the LFE about as much as the ring delays the other channels.
    if (st.acmod >= 3)
        for (int ch = 0; ch < st.nchans; ++ch)
            if (ch < st.nfchans || !st.lfelpfon) chan_delay(st, st.filtbuf[ch], ch);
    if (st.bwlpfon) {
        double* bufs[kMaxFbw];
        double* states[kMaxFbw];
        for (int ch = 0; ch < st.nfchans; ++ch) bufs[ch] = st.filtbuf[ch], states[ch] = st.bwlpfval[ch];
        biquad_multi(bufs, bufs, states, bwlpfcoef[st.audbwcod - 3], 3, st.nfchans, kBlockSamples);
    }
    if (st.lfeon && st.lfelpfon) {
        double* lfe = st.filtbuf[st.nfchans];
        biquad(lfe, 1, lfe, 1, st.lfeval, &lfecoef[0][0], 4, kBlockSamples);
    }
}

void chan_delay(EncoderState& st, double* buf, int ch)
{
    const int slot = chantab[st.acmod][ch];
    double* ring = st.chan_dly_buf[slot];
    int in = st.dly_in_ptr[slot];
    for (int i = 0; i < kBlockSamples; ++i) {
        ring[in] = buf[i];
        if (--in < 0) in = kDelayRing - 1;
    }
    int out = st.dly_out_ptr[slot];
    for (int i = 0; i < kBlockSamples; ++i) {
        buf[i] = ring[out];
        if (--out < 0) out = kDelayRing - 1;
    }
    st.dly_in_ptr[slot] = static_cast<int16_t>(in);
    st.dly_out_ptr[slot] = static_cast<int16_t>(out);
}

void biquad(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
            int sections, int count)
{
    for (int i = 0; i < count; ++i) {
        double x = src[i * src_stride];
        for (int sec = 0; sec < sections; ++sec) x = biquad_step(x, state + 4 * sec, coef + 5 * sec);
        dst[i * dst_stride] = x;
    }
}

namespace {

// Sections fixed at compile time, so that every pair's states stay together and every channel's and
// section's recurrence can run alongside the others.
template <int Sections>
void biquad_channels(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int channels, int count)
{
    Lanes c[5 * Sections];
    for (int j = 0; j < 5 * Sections; ++j) c[j] = Lanes{coef[j], coef[j]};
    with_pairs(channels, [&](auto pairs) {
        constexpr int P = decltype(pairs)::value;
        Lanes s[P][Sections][4];
        for (int p = 0; p < P; ++p)
            for (int sec = 0; sec < Sections; ++sec)
                for (int j = 0; j < 4; ++j) s[p][sec][j] = load_pair(state, p, 4 * sec + j, channels);
        in_pairs<P>(src, nullptr, dst, channels, count, [&](int p, Lanes x) {
            for (int sec = 0; sec < Sections; ++sec) x = biquad_step(x, s[p][sec], c + 5 * sec);
            return x;
        });
        for (int p = 0; p < P; ++p)
            for (int sec = 0; sec < Sections; ++sec)
                for (int j = 0; j < 4; ++j) store_pair(state, p, 4 * sec + j, channels, s[p][sec][j]);
    });
}

}  // namespace

void biquad_multi(const double* const* src, double* const* dst, double* const* state, const double* coef,
                  int sections, int channels, int count)
{
    if (channels <= 0) return;
    switch (sections) {
    case 1: biquad_channels<1>(src, dst, state, coef, channels, count); break;
    case 2: biquad_channels<2>(src, dst, state, coef, channels, count); break;
    case 3: biquad_channels<3>(src, dst, state, coef, channels, count); break;
    default:
        for (int c = 0; c < channels; ++c) biquad(src[c], 1, dst[c], 1, state[c], coef, sections, count);
        break;
    }
}

void polezero(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
              int count)
{
    double y1 = state[0], x1 = state[1];
    for (int i = 0; i < count; ++i) {
        const double x = src[i * src_stride];
        const double y = x * coef[1] + x1 * coef[2] - y1 * coef[0];
        x1 = x;
        y1 = y;
        dst[i * dst_stride] = y;
    }
    state[0] = y1;
    state[1] = x1;
}

}  // namespace ossra::enc

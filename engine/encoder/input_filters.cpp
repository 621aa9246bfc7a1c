#include "engine/encoder/input_filters.h"

#include <algorithm>
#include <cstring>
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

// Up to six channels two to a register: pair p holds channels 2p and 2p + 1 in its lanes; an odd last channel
// fills both lanes of its pair, and only lane 0 is written back.
struct ChannelPairs {
    const double* in[kMaxChans];
    int stride[kMaxChans];
    double* const* out;
    int channels;

    ChannelPairs(const double* const* src, const int* src_stride, double* const* dst, int count)
        : out(dst), channels(count)
    {
        for (int c = 0; c < kMaxChans; ++c) {
            const int from = c < channels ? c : channels - 1;
            in[c] = src[from];
            stride[c] = src_stride ? src_stride[from] : 1;
        }
    }
    Lanes read(int p, int n) const { return Lanes{in[2 * p][n * stride[2 * p]], in[2 * p + 1][n * stride[2 * p + 1]]}; }
    void write(int p, int n, Lanes y) const
    {
        out[2 * p][n] = y[0];
        if (2 * p + 1 < channels) out[2 * p + 1][n] = y[1];
    }
};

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
    const ChannelPairs io(src, src_stride, dst, channels);
    with_pairs(channels, [&](auto pairs) {
        constexpr int P = decltype(pairs)::value;
        Lanes s[P];
        for (int p = 0; p < P; ++p) s[p] = load_pair(state, p, 0, channels);
        for (int n = 0; n < kBlockSamples; ++n) {
#pragma GCC unroll 3
            for (int p = 0; p < P; ++p) {
                const Lanes y = kInputGain * io.read(p, n) - s[p];
                s[p] = s[p] + kHpfCoef * y;
                io.write(p, n, y);
            }
        }
        for (int p = 0; p < P; ++p) store_pair(state, p, 0, channels, s[p]);
    });
}

void sclsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain)
{
    for (int i = 0; i < count; ++i) dst[i * dst_stride] = gain * src[i * src_stride];
}

namespace {

template <int P>
void bandwidth_and_lfe(EncoderState& st, int count);

}  // namespace

void lpf(EncoderState& st)
{
    // The LFE low-pass delays the LFE about as much as the ring delays the other channels.
    if (st.acmod >= 3)
        for (int ch = 0; ch < st.nchans; ++ch)
            if (ch < st.nfchans || !st.lfelpfon) chan_delay(st, st.filtbuf[ch], ch);
    if (st.bwlpfon && st.lfeon && st.lfelpfon && st.nfchans % 2) {
        with_pairs(st.nfchans, [&](auto pairs) { bandwidth_and_lfe<decltype(pairs)::value>(st, kBlockSamples); });
        return;
    }
    if (st.bwlpfon) {
        double* bufs[kMaxFbw];
        double* states[kMaxFbw];
        for (int ch = 0; ch < st.nfchans; ++ch) bufs[ch] = st.filtbuf[ch], states[ch] = st.bwlpfval[ch];
        biquad_multi(bufs, bufs, states, bwlpfcoef[st.audbwcod - 3], 3, st.nfchans, kBlockSamples);
    }
    if (st.lfeon && st.lfelpfon) {
        double* lfe[1] = {st.filtbuf[st.nfchans]};
        double* state[1] = {st.lfeval};
        biquad_multi(lfe, lfe, state, &lfecoef[0][0], 4, 1, kBlockSamples);
    }
}

namespace {

// [from, from + count) in reverse order to [to, to + count), two values to a register.
void reverse_copy(const double* from, int count, double* to)
{
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const Lanes v = {from[i + 1], from[i]};
        std::memcpy(to + count - 2 - i, &v, sizeof v);
    }
    if (i < count) to[0] = from[count - 1];
}

// Sample i of the 256 goes to (or comes from) ring position at - i, wrapping from -1 to the ring's end: at
// most two runs, each in reverse order. Returns the position after the last sample.
int ring_write(double* ring, int at, const double* buf)
{
    const int first = std::min(kBlockSamples, at + 1);
    reverse_copy(buf, first, ring + at + 1 - first);
    reverse_copy(buf + first, kBlockSamples - first, ring + kDelayRing - (kBlockSamples - first));
    return at - kBlockSamples < 0 ? at - kBlockSamples + kDelayRing : at - kBlockSamples;
}

int ring_read(const double* ring, int at, double* buf)
{
    const int first = std::min(kBlockSamples, at + 1);
    reverse_copy(ring + at + 1 - first, first, buf);
    reverse_copy(ring + kDelayRing - (kBlockSamples - first), kBlockSamples - first, buf + first);
    return at - kBlockSamples < 0 ? at - kBlockSamples + kDelayRing : at - kBlockSamples;
}

}  // namespace

void chan_delay(EncoderState& st, double* buf, int ch)
{
    // Written from the write position downwards, then read from the read position downwards.
    const int slot = chantab[st.acmod][ch];
    double* ring = st.chan_dly_buf[slot];
    st.dly_in_ptr[slot] = static_cast<int16_t>(ring_write(ring, st.dly_in_ptr[slot], buf));
    st.dly_out_ptr[slot] = static_cast<int16_t>(ring_read(ring, st.dly_out_ptr[slot], buf));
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

// The section recurrence on two channels at once, its states in registers: the outputs y1, y2 and inputs x1,
// x2 of the last two samples. y := 2 (-y1 a1/2) - y2 a2 + x b0 + 2 (x1 b1/2) + x2 b2, as biquad_step sums it;
// c[0] holds -a1/2 (y1 (-a1/2) is exactly -y1 a1/2). The result goes where y2 and x where x2 was: the
// registers of the newer and the older sample swap roles from one sample to the next instead of moving.
struct SectionLanes {
    Lanes c[5];
    Lanes newer_y, older_y, newer_x, older_x;
};

inline Lanes section_step(SectionLanes& q, Lanes x, bool odd)
{
    Lanes& y1 = odd ? q.older_y : q.newer_y;
    Lanes& y2 = odd ? q.newer_y : q.older_y;
    Lanes& x1 = odd ? q.older_x : q.newer_x;
    Lanes& x2 = odd ? q.newer_x : q.older_x;
    const Lanes y = 2.0 * (y1 * q.c[0]) - y2 * q.c[1] + x * q.c[2] + 2.0 * (x1 * q.c[3]) + x2 * q.c[4];
    x2 = x;
    y2 = y;
    return y;
}

template <int P, int Sections>
inline void cascade_sample(const ChannelPairs& io, int n, SectionLanes (&sec)[P][Sections], bool odd)
{
#pragma GCC unroll 3
    for (int p = 0; p < P; ++p) {
        Lanes x = io.read(p, n);
#pragma GCC unroll 4
        for (int k = 0; k < Sections; ++k) x = section_step(sec[p][k], x, odd);
        io.write(p, n, x);
    }
}

// Section k of one lane's state and coefficients into lane `lane` of q.
void load_lane(SectionLanes& q, int lane, const double* state, const double* coef)
{
    for (int j = 0; j < 5; ++j) q.c[j][lane] = coef[j];
    q.c[0][lane] = -coef[0];
    q.newer_y[lane] = state[0];
    q.older_y[lane] = state[1];
    q.newer_x[lane] = state[2];
    q.older_x[lane] = state[3];
}

void save_lane(const SectionLanes& q, int lane, double* state)
{
    state[0] = q.newer_y[lane];
    state[1] = q.older_y[lane];
    state[2] = q.newer_x[lane];
    state[3] = q.older_x[lane];
}

// The sections of P pairs of channels with the same coefficients, their states loaded and given back.
template <int P, int Sections>
struct PairCascades {
    SectionLanes sec[P > 0 ? P : 1][Sections];

    PairCascades(double* const* state, const double* coef, int channels)
    {
        for (int p = 0; p < P; ++p) {
            for (int k = 0; k < Sections; ++k) {
                SectionLanes& q = sec[p][k];
                load_lane(q, 0, state[2 * p] + 4 * k, coef + 5 * k);
                load_lane(q, 1, state[2 * p + 1 < channels ? 2 * p + 1 : 2 * p] + 4 * k, coef + 5 * k);
            }
        }
    }

    void save(double* const* state, int channels) const
    {
        for (int p = 0; p < P; ++p) {
            for (int k = 0; k < Sections; ++k) {
                save_lane(sec[p][k], 0, state[2 * p] + 4 * k);
                if (2 * p + 1 < channels) save_lane(sec[p][k], 1, state[2 * p + 1] + 4 * k);
            }
        }
    }
};

// The bandwidth low-pass of an odd number of full-bandwidth channels, the LFE low-pass in the free lane of
// their last pair: there each lane takes its own coefficients, and the fourth section serves the LFE alone
// (its other lane is never kept). Every channel's result is biquad's.
template <int P>
void bandwidth_and_lfe(EncoderState& st, int count)
{
    constexpr int kBandwidthSections = 3, kLfeSections = 4;
    const int full = st.nfchans;  // 2 P - 1
    double* bufs[kMaxFbw];
    double* states[kMaxFbw];
    for (int ch = 0; ch < full; ++ch) bufs[ch] = st.filtbuf[ch], states[ch] = st.bwlpfval[ch];
    const double* bw = bwlpfcoef[st.audbwcod - 3];
    const double* lc = &lfecoef[0][0];
    PairCascades<P - 1, kBandwidthSections> front(states, bw, full - 1);
    SectionLanes mixed[kLfeSections];
    for (int k = 0; k < kLfeSections; ++k) {
        load_lane(mixed[k], 0, k < kBandwidthSections ? states[full - 1] + 4 * k : st.lfeval + 4 * k,
                  k < kBandwidthSections ? bw + 5 * k : lc + 5 * k);
        load_lane(mixed[k], 1, st.lfeval + 4 * k, lc + 5 * k);
    }
    const ChannelPairs io(bufs, nullptr, bufs, full - 1 > 0 ? full - 1 : 1);
    double* last = st.filtbuf[full - 1];
    double* lfe = st.filtbuf[full];
    const auto run_mixed = [&](int n, bool odd) {
        Lanes x = {last[n], lfe[n]};
        for (int k = 0; k < kBandwidthSections; ++k) x = section_step(mixed[k], x, odd);
        last[n] = x[0];
        lfe[n] = section_step(mixed[kBandwidthSections], x, odd)[1];
    };
    for (int n = 0; n < count; n += 2) {
        if (P > 1) cascade_sample(io, n, front.sec, false);
        run_mixed(n, false);
        if (P > 1) cascade_sample(io, n + 1, front.sec, true);
        run_mixed(n + 1, true);
    }
    front.save(states, full - 1);
    for (int k = 0; k < kLfeSections; ++k) {
        if (k < kBandwidthSections) save_lane(mixed[k], 0, states[full - 1] + 4 * k);
        save_lane(mixed[k], 1, st.lfeval + 4 * k);
    }
}

// Sections and pairs fixed at compile time, so that every pair's and section's recurrence can run alongside
// the others. Needs an even count.
template <int Sections>
void biquad_channels(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int channels, int count)
{
    const ChannelPairs io(src, nullptr, dst, channels);
    with_pairs(channels, [&](auto pairs) {
        PairCascades<decltype(pairs)::value, Sections> c(state, coef, channels);
        for (int n = 0; n < count; n += 2) {
            cascade_sample(io, n, c.sec, false);
            cascade_sample(io, n + 1, c.sec, true);
        }
        c.save(state, channels);
    });
}

}  // namespace

void biquad_multi(const double* const* src, double* const* dst, double* const* state, const double* coef,
                  int sections, int channels, int count)
{
    if (channels <= 0) return;
    switch (count % 2 ? 0 : sections) {
    case 1: biquad_channels<1>(src, dst, state, coef, channels, count); break;
    case 2: biquad_channels<2>(src, dst, state, coef, channels, count); break;
    case 3: biquad_channels<3>(src, dst, state, coef, channels, count); break;
    case 4: biquad_channels<4>(src, dst, state, coef, channels, count); break;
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

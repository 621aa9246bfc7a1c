#include "engine/encoder/input_filters.h"

#include <algorithm>

#include "engine/common/fixed_point.h"
#include "engine/encoder/filter_kernels.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

using common::Lanes;  // the ring copies
using common::store2;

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

void hpf(EncoderState& st, const double* const* src, const int* src_stride) {
    const int channels = st.nchans;
    double* dst[kMaxChans];
    for (int ch = 0; ch < channels; ++ch) dst[ch] = st.filtbuf[ch];
    if (!st.hpfon) {
        for (int ch = 0; ch < channels; ++ch) sclsamps(src[ch], src_stride[ch], dst[ch], 1, kBlockSamples, kInputGain);
        return;
    }
    double* state[kMaxChans];
    for (int ch = 0; ch < channels; ++ch) state[ch] = &st.hpfval[ch];
    if (st.avx)
        avx::hpf_channels(src, src_stride, dst, state, channels, kBlockSamples, kInputGain, kHpfCoef);
    else
        hpf_channels<2>(src, src_stride, dst, state, channels, kBlockSamples, kInputGain, kHpfCoef);
}

void sclsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain) {
    for (int i = 0; i < count; ++i) dst[i * dst_stride] = gain * src[i * src_stride];
}

void lpf(EncoderState& st) {
    // The LFE low-pass delays the LFE about as much as the ring delays the other channels.
    if (st.acmod >= 3)
        for (int ch = 0; ch < st.nchans; ++ch)
            if (ch < st.nfchans || !st.lfelpfon) chan_delay(st, st.filtbuf[ch], ch);
    double* bufs[kMaxFbw];
    double* states[kMaxFbw];
    for (int ch = 0; ch < st.nfchans; ++ch) bufs[ch] = st.filtbuf[ch], states[ch] = st.bwlpfval[ch];
    const double* bw = bwlpfcoef[st.audbwcod - 3];
    double* lfe = st.filtbuf[st.nfchans];
    if (st.bwlpfon && st.lfeon && st.lfelpfon && st.nfchans % 2) {
        if (st.avx)
            avx::bandwidth_and_lfe(bufs, states, lfe, st.lfeval, bw, st.nfchans, kBlockSamples);
        else
            bandwidth_and_lfe<2>(bufs, states, lfe, st.lfeval, bw, st.nfchans, kBlockSamples);
        return;
    }
    if (st.bwlpfon) biquad_multi(bufs, bufs, states, bw, 3, st.nfchans, kBlockSamples, st.avx);
    if (st.lfeon && st.lfelpfon) {
        double* state[1] = {st.lfeval};
        biquad_multi(&lfe, &lfe, state, &lfecoef[0][0], 4, 1, kBlockSamples, st.avx);
    }
}

namespace {

// [from, from + count) in reverse order to [to, to + count), two values to a register.
void reverse_copy(const double* from, int count, double* to) {
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        store2(to + count - 2 - i, Lanes{from[i + 1], from[i]});
    }
    if (i < count) to[0] = from[count - 1];
}

// Sample i of the 256 goes to (or comes from) ring position at - i, wrapping from -1 to the ring's end: at
// most two runs, each in reverse order. Returns the position after the last sample.
int ring_write(double* ring, int at, const double* buf) {
    const int first = std::min(kBlockSamples, at + 1);
    reverse_copy(buf, first, ring + at + 1 - first);
    reverse_copy(buf + first, kBlockSamples - first, ring + kDelayRing - (kBlockSamples - first));
    return at - kBlockSamples < 0 ? at - kBlockSamples + kDelayRing : at - kBlockSamples;
}

int ring_read(const double* ring, int at, double* buf) {
    const int first = std::min(kBlockSamples, at + 1);
    reverse_copy(ring + at + 1 - first, first, buf);
    reverse_copy(ring + kDelayRing - (kBlockSamples - first), kBlockSamples - first, buf + first);
    return at - kBlockSamples < 0 ? at - kBlockSamples + kDelayRing : at - kBlockSamples;
}

}  // namespace

void chan_delay(EncoderState& st, double* buf, int ch) {
    // Written from the write position downwards, then read from the read position downwards.
    const int slot = chantab[st.acmod][ch];
    double* ring = st.chan_dly_buf[slot];
    st.dly_in_ptr[slot] = static_cast<int16_t>(ring_write(ring, st.dly_in_ptr[slot], buf));
    st.dly_out_ptr[slot] = static_cast<int16_t>(ring_read(ring, st.dly_out_ptr[slot], buf));
}

namespace {

// One sample through one section: y := 2 (-y1 a1/2) - y2 a2 + x b0 + 2 (x1 b1/2) + x2 b2, summed in that order.
double biquad_step(double x, double* s, const double* c) {
    const double y = 2 * (-s[0] * c[0]) - s[1] * c[1] + x * c[2] + 2 * (s[2] * c[3]) + s[3] * c[4];
    s[3] = s[2];
    s[2] = x;
    s[1] = s[0];
    s[0] = y;
    return y;
}

}  // namespace

void biquad(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
            int sections, int count) {
    for (int i = 0; i < count; ++i) {
        double x = src[i * src_stride];
        for (int sec = 0; sec < sections; ++sec) x = biquad_step(x, state + 4 * sec, coef + 5 * sec);
        dst[i * dst_stride] = x;
    }
}

void biquad_multi(const double* const* src, double* const* dst, double* const* state, const double* coef, int sections,
                  int channels, int count, bool avx) {
    if (channels <= 0) return;
    if (count % 2 || sections < 1 || sections > 4) {
        for (int c = 0; c < channels; ++c) biquad(src[c], 1, dst[c], 1, state[c], coef, sections, count);
    } else if (avx) {
        avx::biquad_sections(src, dst, state, coef, sections, channels, count);
    } else {
        biquad_sections<2>(src, dst, state, coef, sections, channels, count);
    }
}

void polezero(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
              int count) {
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

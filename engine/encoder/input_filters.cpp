#include "engine/encoder/input_filters.h"

#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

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

void hpf(EncoderState& st, const double* src, int src_stride, double* dst, int ch)
{
    if (st.hpfon)
        hpfsamps(src, src_stride, dst, 1, kBlockSamples, kInputGain, kHpfCoef, &st.hpfval[ch]);
    else
        sclsamps(src, src_stride, dst, 1, kBlockSamples, kInputGain);
}

void hpfsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain, double coef,
              double* state)
{
    double s = *state;
    for (int i = 0; i < count; ++i) {
        const double y = gain * src[i * src_stride] - s;
        dst[i * dst_stride] = y;
        s = s + coef * y;
    }
    *state = s;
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

// Channels and sections fixed at compile time, so that the states can stay in registers and every
// channel's and section's recurrence can run alongside the others.
template <int Sections>
void biquad_channels(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int channels, int count)
{
    double s[kMaxChans][Sections][4];
    for (int c = 0; c < channels; ++c)
        for (int sec = 0; sec < Sections; ++sec)
            for (int j = 0; j < 4; ++j) s[c][sec][j] = state[c][4 * sec + j];
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            double x = src[c][i];
            for (int sec = 0; sec < Sections; ++sec) x = biquad_step(x, s[c][sec], coef + 5 * sec);
            dst[c][i] = x;
        }
    }
    for (int c = 0; c < channels; ++c)
        for (int sec = 0; sec < Sections; ++sec)
            for (int j = 0; j < 4; ++j) state[c][4 * sec + j] = s[c][sec][j];
}

}  // namespace

void biquad_multi(const double* const* src, double* const* dst, double* const* state, const double* coef,
                  int sections, int channels, int count)
{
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
